# karven_library(name SOURCES ... [LIBS ...]): a static library of one layer.
function(karven_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    # Ninja runs moc again only when a known input changes; a header newly found by a glob is not one.
    # The list of sources, rewritten only when it changes, makes a new header rerun moc in a kept build folder.
    string(JOIN "\n" source_list ${ARG_SOURCES})
    set(list_file ${CMAKE_BINARY_DIR}/autogen-inputs/${name}.txt)
    file(CONFIGURE OUTPUT ${list_file} CONTENT "${source_list}\n")
    set_property(TARGET ${name} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${list_file})
endfunction()

# karven_glob_library(name DIR dir [LIBS ...]): a library of every .cpp/.h directly in dir;
# nothing is defined while dir holds no source yet.
function(karven_glob_library name)
    cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.qrc)
    list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$|\\.qrc$")
    set(has_cpp FALSE)
    foreach(s ${sources})
        if(s MATCHES "\\.cpp$")
            set(has_cpp TRUE)
        endif()
    endforeach()
    if(has_cpp)
        karven_library(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
    endif()
endfunction()

# karven_test(name SOURCES ... [LIBS ...] [ENV ...]): one GoogleTest program of an area, run headless by CTest
# in its own temporary working and settings folders (see tests/support/TestMain.cpp).
function(karven_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE karven_testsupport ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}" TIMEOUT 900)
endfunction()
