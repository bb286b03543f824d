# The layer rules of the library graph, checked when the build is configured and again by the test "layers"
# (sources change between configure runs):
#   - no cycle between libraries, nor between their top folders (sale/ and sale/logic/ are one folder);
#   - each library links exactly the libraries whose headers its sources include;
#   - the core (platform, data, report, spreadsheet and every logic/ library) reaches neither QtWidgets nor
#     QtPrintSupport;
#   - SQL stays in data/: no other source includes data/Sql.h, <QSqlQuery> (or another query header of QtSql,
#     sqlite3.h), names QSqlQuery or a table model (QSqlTableModel and QSqlRelationalTableModel write rows
#     behind a store's back), or hands SQL text (a string literal, or a string built in place) to setQuery(. A
#     model may show a query that a store of data/ built. A window or a logic library asks a store of data/
#     instead. The generator of bench/ fills a test shop through its own statements and is no part of the program.
# The test also compiles, with the flags of each of those core libraries, a file that includes one of its
# headers and then <QPushButton>: the header must compile and the widget header must not be found. And it runs
# the SQL rule on planted sources, so a rule that stopped refusing them fails the test.
# Run as a script: cmake -DGRAPH=<build>/layers/graph.cmake -DCOMPILER=<c++> -P LayerCheck.cmake
cmake_policy(VERSION 3.25)

function(karven_layer_problem)
    string(CONCAT text ${ARGV})
    set_property(GLOBAL APPEND PROPERTY KARVEN_LAYER_PROBLEMS "${text}")
endfunction()

function(karven_widget_free folder result)
    if(folder MATCHES "^(platform|data|report|spreadsheet)$" OR folder MATCHES "/logic$")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

function(karven_sql_allowed folder result)
    if(folder MATCHES "^(data|bench)(/|$)")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

set(KARVEN_SQL_HEADER "^(data/Sql\\.h|sqlite3\\.h|(QtSql/)?(QtSql|QSqlQuery|QSqlResult|QSqlDriver|qsqlquery\\.h|qsqlresult\\.h|qsqldriver\\.h))$")
set(KARVEN_SQL_QUERY "(^|[^A-Za-z0-9_])QSql(Query|TableModel|RelationalTableModel)([^A-Za-z0-9_]|$)")
# setQuery( with a string literal (any prefix, raw too) or a string made in place as its first argument; the call
# may break across lines.
set(KARVEN_SQL_SET_QUERY
    "setQuery[ \t\r\n]*\\([ \t\r\n]*((u8|u|U|L)?R?\"|(QStringLiteral|QString|QLatin1String|QLatin1StringView|QStringView|QAnyStringView|QByteArrayLiteral|QByteArray)[ \t\r\n]*(\\(|\\{|::))")

function(karven_top_folder folder result)
    string(REGEX REPLACE "/.*" "" top "${folder}")
    set(${result} ${top} PARENT_SCOPE)
endfunction()

# Peels off every node that has no edge out, or no edge in, among the nodes left: what stays lies on a cycle.
function(karven_find_cycle what nodes edges)
    set(remaining ${nodes})
    while(TRUE)
        set(peeled)
        foreach(node ${remaining})
            set(has_out FALSE)
            set(has_in FALSE)
            foreach(edge ${edges})
                string(REPLACE ">" ";" ends "${edge}")
                list(GET ends 0 from)
                list(GET ends 1 to)
                if(from STREQUAL to OR NOT from IN_LIST remaining OR NOT to IN_LIST remaining)
                    continue()
                endif()
                if(from STREQUAL node)
                    set(has_out TRUE)
                endif()
                if(to STREQUAL node)
                    set(has_in TRUE)
                endif()
            endforeach()
            if(NOT has_out OR NOT has_in)
                list(APPEND peeled ${node})
            endif()
        endforeach()
        if(NOT peeled)
            break()
        endif()
        list(REMOVE_ITEM remaining ${peeled})
    endwhile()
    if(remaining)
        set(cycle_edges)
        foreach(edge ${edges})
            string(REPLACE ">" ";" ends "${edge}")
            list(GET ends 0 from)
            list(GET ends 1 to)
            if(from IN_LIST remaining AND to IN_LIST remaining AND NOT from STREQUAL to)
                list(APPEND cycle_edges "${from} -> ${to}")
            endif()
        endforeach()
        list(JOIN cycle_edges ", " text)
        karven_layer_problem("${what} depend on each other in a cycle (${text}). Move what both need into a lower layer.")
    endif()
endfunction()

# Collects every broken rule of the graph into the global property KARVEN_LAYER_PROBLEMS.
function(karven_collect_layer_problems)
    set_property(GLOBAL PROPERTY KARVEN_LAYER_PROBLEMS)

    # Which library each header belongs to.
    foreach(lib ${KARVEN_LIBRARIES})
        foreach(source ${KARVEN_${lib}_SOURCES})
            if(source MATCHES "\\.h$")
                file(RELATIVE_PATH relative "${KARVEN_ROOT}" "${source}")
                string(MAKE_C_IDENTIFIER "${relative}" key)
                set(owner_${key} ${lib})
            endif()
        endforeach()
    endforeach()

    set(lib_edges)
    set(folder_edges)
    set(top_folders)
    foreach(lib ${KARVEN_LIBRARIES})
        karven_top_folder("${KARVEN_${lib}_FOLDER}" top)
        list(APPEND top_folders ${top})
        karven_widget_free("${KARVEN_${lib}_FOLDER}" widget_free)
        karven_sql_allowed("${KARVEN_${lib}_FOLDER}" sql_allowed)

        set(linked)
        foreach(dep ${KARVEN_${lib}_LIBS})
            if(dep IN_LIST KARVEN_LIBRARIES)
                list(APPEND linked ${dep})
                list(APPEND lib_edges "${lib}>${dep}")
                karven_top_folder("${KARVEN_${dep}_FOLDER}" dep_top)
                if(NOT dep_top STREQUAL top)
                    list(APPEND folder_edges "${top}>${dep_top}")
                endif()
            endif()
        endforeach()

        set(used)
        foreach(source ${KARVEN_${lib}_SOURCES})
            if(NOT source MATCHES "\\.(h|cpp)$")
                continue()
            endif()
            file(RELATIVE_PATH relative_source "${KARVEN_ROOT}" "${source}")
            file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
            if(NOT sql_allowed)
                file(STRINGS "${source}" queries REGEX "${KARVEN_SQL_QUERY}" LIMIT_COUNT 1)
                if(queries)
                    string(REGEX MATCH "${KARVEN_SQL_QUERY}" used_class "${queries}")
                    string(REGEX MATCH "QSql[A-Za-z]+" used_class "${used_class}")
                    karven_layer_problem("${relative_source} uses ${used_class}, but SQL belongs in data/: read and "
                                         "write through a store there.")
                endif()
                file(READ "${source}" text)
                string(REGEX MATCH "${KARVEN_SQL_SET_QUERY}" text_query "${text}")
                if(text_query)
                    karven_layer_problem("${relative_source} hands SQL text to setQuery(, but SQL belongs in data/: "
                                         "let a store there build the model's query.")
                endif()
            endif()
            foreach(line ${includes})
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
                if(widget_free AND header MATCHES "^(QtWidgets|QtPrintSupport)/")
                    karven_layer_problem("${relative_source} includes <${header}>, but ${lib} must not use widgets.")
                endif()
                if(NOT sql_allowed AND header MATCHES "${KARVEN_SQL_HEADER}")
                    karven_layer_problem("${relative_source} includes <${header}>, but SQL belongs in data/: read and "
                                         "write through a store there.")
                endif()
                string(MAKE_C_IDENTIFIER "${header}" key)
                set(dep ${owner_${key}})
                if(NOT dep OR dep STREQUAL lib)
                    continue()
                endif()
                list(APPEND used ${dep})
                if(NOT dep IN_LIST linked)
                    karven_layer_problem(
                        "${relative_source} includes \"${header}\" of ${dep}, which ${lib} does not link: add ${dep} to "
                        "its LIBS if that dependency is meant (the layer check refuses cycles).")
                endif()
            endforeach()
        endforeach()
        foreach(dep ${linked})
            if(NOT dep IN_LIST used)
                karven_layer_problem("${lib} links ${dep} but includes none of its headers: remove ${dep} from its LIBS.")
            endif()
        endforeach()

        if(widget_free)
            foreach(forbidden ${KARVEN_${lib}_WIDGETS})
                karven_layer_problem("${lib} reaches ${forbidden}, which platform, data, report, spreadsheet and logic libraries must not.")
            endforeach()
        endif()
    endforeach()

    list(REMOVE_DUPLICATES top_folders)
    list(REMOVE_DUPLICATES folder_edges)
    karven_find_cycle("Libraries" "${KARVEN_LIBRARIES}" "${lib_edges}")
    karven_find_cycle("Folders" "${top_folders}" "${folder_edges}")
endfunction()

function(karven_check_layer_graph)
    karven_collect_layer_problems()
    get_property(problems GLOBAL PROPERTY KARVEN_LAYER_PROBLEMS)
    if(problems)
        list(JOIN problems "\n  " text)
        message(FATAL_ERROR "The layers of the build are broken:\n  ${text}\n")
    endif()
endfunction()

function(karven_probe_widgets lib)
    cmake_path(GET GRAPH PARENT_PATH work)
    set(probe ${work}/probes/${lib}.cpp)
    set(header "${KARVEN_${lib}_HEADER}")
    file(WRITE ${probe} "#include \"${header}\"\n#include <QPushButton>\n")
    execute_process(COMMAND ${COMPILER} @${KARVEN_${lib}_FLAGS} -fsyntax-only ${probe} RESULT_VARIABLE failed
                    OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT failed)
        message(FATAL_ERROR "${lib} can include <QPushButton>: a library below the windows sees QtWidgets. Find the "
                            "link that brings Qt6::Widgets (or Qt6::PrintSupport) to it and move the code that needs "
                            "it into a window or ui/ library.")
    endif()
    # The one error must be the widget header; anything else means the library's own header did not compile with
    # its flags, and the probe proves nothing.
    string(REGEX MATCHALL "error:" errors "${out}")
    list(LENGTH errors error_count)
    if(NOT error_count EQUAL 1 OR NOT out MATCHES "QPushButton")
        message(FATAL_ERROR "${lib}: the widget probe (${header}, then <QPushButton>) failed for another reason:\n${out}")
    endif()
endfunction()

# Runs the rules on one planted source in folder (a library of its own) and fails unless they refuse it exactly
# when refused is TRUE. The graph's own variables are shadowed in this function's scope only.
function(karven_probe_sql case folder content refused)
    cmake_path(GET GRAPH PARENT_PATH work)
    set(KARVEN_ROOT ${work}/probes/sql-${case})
    file(REMOVE_RECURSE ${KARVEN_ROOT})
    set(source ${KARVEN_ROOT}/${folder}/Probe.cpp)
    file(WRITE ${source} "${content}\n")
    set(KARVEN_LIBRARIES probe)
    set(KARVEN_probe_FOLDER ${folder})
    set(KARVEN_probe_SOURCES ${source})
    set(KARVEN_probe_LIBS)
    set(KARVEN_probe_WIDGETS)
    karven_collect_layer_problems()
    get_property(problems GLOBAL PROPERTY KARVEN_LAYER_PROBLEMS)
    set_property(GLOBAL PROPERTY KARVEN_LAYER_PROBLEMS)
    if(refused AND NOT problems MATCHES "SQL belongs in data/")
        message(FATAL_ERROR "The layer check let SQL outside data/ pass (${folder}/Probe.cpp):\n${content}")
    endif()
    if(NOT refused AND problems)
        message(FATAL_ERROR "The layer check refused a source that keeps the rules (${folder}/Probe.cpp):\n"
                            "${content}\n${problems}")
    endif()
endfunction()

function(karven_probe_sql_rule)
    karven_probe_sql(query-header sale/logic "#include <QSqlQuery>" TRUE)
    karven_probe_sql(module-header shell "#include <QtSql/QSqlQuery>" TRUE)
    karven_probe_sql(umbrella catalogue/logic "#include <QtSql>" TRUE)
    karven_probe_sql(sql-helpers customers "#include \"data/Sql.h\"" TRUE)
    karven_probe_sql(sqlite customers/logic "#include <sqlite3.h>" TRUE)
    karven_probe_sql(query-named catalogue/logic "#include \"data/ProductStore.h\"\nvoid f() { QSqlQuery q; }" TRUE)
    karven_probe_sql(query-model customers/logic
                     "#include <QSqlDatabase>\n#include <QSqlQueryModel>\n#include \"data/ColumnValues.h\"\nQSqlQueryModel m;"
                     FALSE)
    karven_probe_sql(in-data data "#include <QSqlQuery>\n#include \"data/Sql.h\"\nvoid f() { QSqlQuery q; }" FALSE)
    # Table models write rows themselves; a model outside data/ shows only what a store queried.
    karven_probe_sql(table-model customers [=[
#include <QSqlTableModel>
void f(const QSqlDatabase& db)
{
    QSqlTableModel sales(nullptr, db);
    sales.setTable(QStringLiteral("Satislar"));
    sales.removeRows(0, 1);
    sales.submitAll();
}]=] TRUE)
    karven_probe_sql(table-model-named catalogue/logic "#include \"data/ProductStore.h\"\nQSqlTableModel* products;" TRUE)
    karven_probe_sql(relational-model-header sale "#include <QtSql/QSqlRelationalTableModel>" TRUE)
    karven_probe_sql(relational-model sale [=[
#include "data/ProductStore.h"
void f(QSqlRelationalTableModel& m) { m.removeRow(0); }]=] TRUE)
    karven_probe_sql(text-to-model customers/logic [=[
#include <QSqlQueryModel>
void f(QSqlQueryModel& m, const QSqlDatabase& db) { m.setQuery("SELECT * FROM Urunler", db); }]=] TRUE)
    karven_probe_sql(built-text-to-model catalogue [=[
#include <QSqlQueryModel>
void f(QSqlQueryModel* m, int n)
{
    m->setQuery(
        QStringLiteral("DELETE FROM Urunler WHERE UrunNo = %1").arg(n));
}]=] TRUE)
    karven_probe_sql(joined-text-to-model customers [=[
#include <QSqlQueryModel>
void f(QSqlQueryModel& m, const QString& c) { m.QSqlQueryModel::setQuery(QString::fromLatin1("SELECT ") + c); }]=] TRUE)
    karven_probe_sql(raw-text-to-model sale/logic [=[
#include <QSqlQueryModel>
void f(QSqlQueryModel& m) { m.setQuery(u8R"(SELECT 1)"); }]=] TRUE)
    karven_probe_sql(store-query-to-model customers [=[
#include <QSqlQueryModel>
#include "data/SaleStore.h"
void f(QSqlQueryModel* model, SaleStore& store, const QDate& day)
{
    model->setQuery(store.daySalesQuery(day));
    model->setQuery(std::move(store).linesQuery(QStringLiteral("x")));
}]=] FALSE)
    karven_probe_sql(table-model-in-data data [=[
#include <QSqlTableModel>
void f(QSqlTableModel& m, QSqlQueryModel& q) { m.removeRows(0, 1); q.setQuery(QStringLiteral("SELECT 1")); }]=] FALSE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    include(${GRAPH})
    karven_check_layer_graph()
    karven_probe_sql_rule()
    foreach(lib ${KARVEN_LIBRARIES})
        karven_widget_free("${KARVEN_${lib}_FOLDER}" widget_free)
        if(widget_free)
            karven_probe_widgets(${lib})
        endif()
    endforeach()
endif()
