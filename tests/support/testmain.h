#pragma once

// Included before every test source (zuva_add_qtest does it): QTEST_MAIN, QTEST_GUILESS_MAIN and
// QTEST_APPLESS_MAIN keep their meaning, but the test then runs through runCheckedTests(), which
// fails it when Qt printed a warning or critical message the test did not announce with
// QTest::ignoreMessage. A test file stays plain QtTest.

#include <QtTest/qtest.h>

class QObject;

namespace zuva::testsupport {

// QTest::qExec(test, argc, argv), and a failure on top of its result for each unexpected warning.
int runCheckedTests(QObject *test, int argc, char **argv);

} // namespace zuva::testsupport

// The wrapper every QTEST_*_MAIN expands to, with the checked run in place of QTest::qExec.
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                           \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                            \
        __VA_ARGS__                                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return zuva::testsupport::runCheckedTests(&tc, argc, argv);                                                    \
    }
