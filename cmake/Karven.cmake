# Precompiled headers: the Qt and standard headers nearly every file pulls in, compiled once for each kind of
# target (logic, windows, tests) and reused by all targets of that kind. A precompiled header is only taken by a
# compile that defines at least its macros, so each is built with the definitions every target of its kind has
# (through Qt6::Multimedia, which the platform library brings to all) and sees the other modules' headers through
# their include folders alone. A logic library's set holds no widget header. KARVEN_PCH=OFF (the clang build)
# compiles every file on its own includes.
option(KARVEN_PCH "Use precompiled headers" ON)
set(KARVEN_PCH_LOGIC_HEADERS
    <algorithm> <array> <functional> <memory> <optional> <vector>
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QPointer> <QString>
    <QStringList> <QVariant> <QColor> <QImage> <QSqlDatabase> <QSqlQuery>)
set(KARVEN_PCH_WINDOW_HEADERS
    ${KARVEN_PCH_LOGIC_HEADERS}
    <QApplication> <QComboBox> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QPainter> <QPushButton>
    <QTableView> <QTimer> <QWidget>)

function(karven_pch_target name headers)
    set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled headers of ${name}.\n")
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${source})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${name} PRIVATE Qt6::Multimedia ${ARGN})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:Qt6::Sql,INTERFACE_INCLUDE_DIRECTORIES>
                                                $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

if(KARVEN_PCH)
    karven_pch_target(karven_pch_logic "${KARVEN_PCH_LOGIC_HEADERS}")
    karven_pch_target(karven_pch_windows "${KARVEN_PCH_WINDOW_HEADERS}")
endif()

# Makes target compile with the precompiled headers of kind (logic, windows or tests).
function(karven_use_pch target kind)
    if(KARVEN_PCH)
        target_precompile_headers(${target} REUSE_FROM karven_pch_${kind})
    endif()
endfunction()

# karven_library(name SOURCES ... [LIBS ...]): a static library of one layer, its sources all in one folder.
# Its consumers see its own headers only, under their paths from the project root ("sale/logic/CashierSale.h"):
# each header is linked into an include folder of the library's own, so a header of a library that is not
# linked is not found. LIBS are the libraries its sources use, each named directly (the layer check holds
# the list to what the sources include).
function(karven_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})

    set(include_root ${CMAKE_BINARY_DIR}/include/${name})
    file(REMOVE_RECURSE ${include_root})
    set(folder)
    set(absolute_sources)
    foreach(source ${ARG_SOURCES})
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
        list(APPEND absolute_sources ${path})
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
        cmake_path(GET relative PARENT_PATH source_folder)
        if(folder AND NOT folder STREQUAL source_folder)
            message(FATAL_ERROR "${name}: ${relative} lies outside ${folder}; a library keeps its sources in one folder.")
        endif()
        set(folder ${source_folder})
        if(path MATCHES "\\.h$")
            file(MAKE_DIRECTORY ${include_root}/${source_folder})
            file(CREATE_LINK ${path} ${include_root}/${relative} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${name} PUBLIC ${include_root})

    set_property(GLOBAL APPEND PROPERTY KARVEN_LIBRARIES ${name})
    set_target_properties(${name} PROPERTIES KARVEN_FOLDER "${folder}" KARVEN_SOURCES "${absolute_sources}"
                                             KARVEN_LIBS "${ARG_LIBS}")
    karven_reached(${name} reached)
    if(Qt6::Widgets IN_LIST reached)
        karven_use_pch(${name} windows)
    else()
        karven_use_pch(${name} logic)
    endif()
endfunction()

# karven_test(name SOURCES ... [LIBS ...] [ENV ...] [SHARDS n]): the GoogleTest program of one test folder, run
# headless by CTest in its own temporary working and settings folders (see tests/support/TestMain.cpp), twice: in a "C"
# session (LC_ALL=C.UTF-8) and as name_tr_TR in a Turkish shop's session (LC_ALL=tr_TR.UTF-8, decimal comma), where
# every file the program writes and reads must come out the same. Both find the locales the test run made
# (KARVEN_TEST_LOCALES, through LOCPATH). A program of much processor work runs each session as n CTest tests
# (name_1 ... name_n, name_tr_TR_1 ...), each with its share of the GoogleTest tests (GoogleTest's sharding): they run
# side by side, and none holds a whole program's work within its time on a busy machine.
function(karven_test name)
    cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE karven_testsupport ${ARG_LIBS})
    # The process-wide state of every library the program reaches is put back around each test
    # (tests/support/state/<library>.cpp; see TestEnvironment.h).
    set(reached)
    set(resets)
    foreach(lib karven_testsupport ${ARG_LIBS})
        karven_reached(${lib} lib_reached)
        list(APPEND reached ${lib_reached})
    endforeach()
    foreach(lib ${reached})
        set(reset ${PROJECT_SOURCE_DIR}/tests/support/state/${lib}.cpp)
        if(EXISTS ${reset})
            list(APPEND resets ${reset})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES resets)
    target_sources(${name} PRIVATE ${resets})
    karven_use_pch(${name} tests)
    add_dependencies(${name} karven_test_locales)
    set(environment "QT_QPA_PLATFORM=offscreen;LOCPATH=${KARVEN_TEST_LOCALES};KARVEN_TEST_LOCALES_MADE=1;${ARG_ENV}")
    foreach(session "C.UTF-8" "tr_TR.UTF-8")
        set(test ${name})
        if(session STREQUAL "tr_TR.UTF-8")
            set(test ${name}_tr_TR)
        endif()
        if(NOT ARG_SHARDS)
            add_test(NAME ${test} COMMAND ${name})
            set_tests_properties(${test} PROPERTIES ENVIRONMENT "LC_ALL=${session};${environment}" TIMEOUT 900)
            continue()
        endif()
        foreach(shard RANGE 1 ${ARG_SHARDS})
            math(EXPR index "${shard} - 1")
            add_test(NAME ${test}_${shard} COMMAND ${name})
            set_tests_properties(${test}_${shard} PROPERTIES ENVIRONMENT
                "LC_ALL=${session};${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
                TIMEOUT 900)
        endforeach()
    endforeach()
endfunction()

# The Qt modules and libraries a target reaches through its links, itself included.
function(karven_reached target result)
    set(reached)
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue current)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
        string(REGEX REPLACE "^Qt::" "Qt6::" current "${current}")
        if(current MATCHES "\\$<" OR current IN_LIST reached OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND reached ${current})
        get_target_property(libs ${current} KARVEN_LIBS)
        if(NOT libs)
            get_target_property(libs ${current} INTERFACE_LINK_LIBRARIES)
        endif()
        if(libs)
            list(APPEND queue ${libs})
        endif()
    endwhile()
    set(${result} ${reached} PARENT_SCOPE)
endfunction()

# Writes the library graph for the layer check (cmake/LayerCheck.cmake) and checks it now; the test "layers"
# checks it again, and compiles a widget header with the flags of every library below the windows.
function(karven_check_layers)
    get_property(libraries GLOBAL PROPERTY KARVEN_LIBRARIES)
    set(graph "set(KARVEN_ROOT \"${PROJECT_SOURCE_DIR}\")\nset(KARVEN_LIBRARIES \"${libraries}\")\n")
    foreach(lib ${libraries})
        get_target_property(folder ${lib} KARVEN_FOLDER)
        get_target_property(sources ${lib} KARVEN_SOURCES)
        get_target_property(libs ${lib} KARVEN_LIBS)
        if(NOT libs)
            set(libs)
        endif()
        karven_reached(${lib} reached)
        set(widgets)
        foreach(module Qt6::Widgets Qt6::PrintSupport)
            if(module IN_LIST reached)
                list(APPEND widgets ${module})
            endif()
        endforeach()
        set(header)
        foreach(source ${sources})
            if(source MATCHES "\\.h$")
                file(RELATIVE_PATH header ${PROJECT_SOURCE_DIR} ${source})
                break()
            endif()
        endforeach()
        set(flags ${CMAKE_BINARY_DIR}/layers/${lib}.flags)
        set(includes "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>>")
        set(definitions "$<TARGET_PROPERTY:${lib},COMPILE_DEFINITIONS>")
        file(GENERATE OUTPUT ${flags} CONTENT
             "-std=c++20\n-fPIC\n\"-I$<JOIN:${includes},\"\n\"-I>\"\n$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},\n-D>>\n")
        string(APPEND graph
               "set(KARVEN_${lib}_FOLDER \"${folder}\")\n"
               "set(KARVEN_${lib}_SOURCES \"${sources}\")\n"
               "set(KARVEN_${lib}_LIBS \"${libs}\")\n"
               "set(KARVEN_${lib}_WIDGETS \"${widgets}\")\n"
               "set(KARVEN_${lib}_HEADER \"${header}\")\n"
               "set(KARVEN_${lib}_FLAGS \"${flags}\")\n")
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layers/graph.cmake CONTENT "${graph}" @ONLY)
    include(${CMAKE_BINARY_DIR}/layers/graph.cmake)
    include(${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake)
    karven_check_layer_graph()
endfunction()
