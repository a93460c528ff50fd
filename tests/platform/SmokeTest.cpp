/*
 * Fails unless the tests were compiled against Qt 6 headers.
 */
#include <gtest/gtest.h>
#include <QtGlobal>

TEST(Build, QtIsVersion6) { EXPECT_EQ(QT_VERSION_MAJOR, 6); }
