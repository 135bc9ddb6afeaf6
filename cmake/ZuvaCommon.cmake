# One place for the compiler flags and Qt macros every target of the project uses.
add_library(zuva_flags INTERFACE)
target_compile_features(zuva_flags INTERFACE cxx_std_20)
target_compile_options(zuva_flags INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_compile_definitions(zuva_flags INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_UP_TO=0x060000)
target_include_directories(zuva_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(ZUVA_WERROR)
  target_compile_options(zuva_flags INTERFACE -Werror)
endif()
# The sanitizer and fuzzing builds: AddressSanitizer and UndefinedBehaviorSanitizer, every finding
# fatal; configure them as Debug so that Q_ASSERT and assert stay active (-O1 keeps the tests quick).
if(ZUVA_SANITIZE OR ZUVA_FUZZ)
  set(_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
  if(ZUVA_FUZZ)
    list(APPEND _sanitizers -fsanitize=fuzzer-no-link)
  endif()
  target_compile_options(zuva_flags INTERFACE ${_sanitizers} -fno-omit-frame-pointer -O1)
  target_link_options(zuva_flags INTERFACE ${_sanitizers})
endif()

# zuva_core_library(NAME <target> [DEPS ...]): a static GUI-free library of the .cpp files in the calling folder
# (recursively). Core libraries may link Qt Core, Sql, Network and Xml, never Gui or Widgets.
function(zuva_core_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${ARG_NAME} STATIC ${srcs})
  target_link_libraries(${ARG_NAME} PUBLIC zuva_flags Qt6::Core ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ZUVA_CORE_LIBS ${ARG_NAME})
endfunction()

# zuva_ui_library(NAME <target> [DEPS ...]): a static library of windows and dialogs of one subsystem.
function(zuva_ui_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  add_library(${ARG_NAME} STATIC ${srcs})
  target_link_libraries(${ARG_NAME} PUBLIC zuva_flags Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ZUVA_UI_LIBS ${ARG_NAME})
endfunction()

# zuva_add_qtest(<name> SOURCES ... LIBS ...): one QtTest executable, run by CTest on the offscreen platform.
# Shared fixtures come from tests/support (link zuva_test_support).
function(zuva_add_qtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zuva_flags Qt6::Test zuva_test_main ${ARG_LIBS})
  # QTEST_MAIN runs the tests through the check for unexpected warnings (tests/support/testmain.h).
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/testmain.h)
  add_test(NAME ${name} COMMAND ${name})
  add_dependencies(${name} zuva_firebird_root) # the engine root FIREBIRD points at
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(env QT_QPA_PLATFORM=offscreen ZUVA_SOURCE_DIR=${PROJECT_SOURCE_DIR} ZUVA_BINARY_DIR=${PROJECT_BINARY_DIR}
      TZ=UTC ZUVA_ZONE=Europe/Zagreb FIREBIRD=${PROJECT_BINARY_DIR}/firebird)
  if(ZUVA_SANITIZE)
    # Leaks fail the test too; only third-party ones are suppressed (each explained in the file).
    # An allocation that cannot be had fails as it does without the sanitizer (the program turns
    # it into a message), instead of ending the process.
    list(APPEND env
      ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
      LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/ubsan.supp)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
