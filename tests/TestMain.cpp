// Every test program runs inside one application object on the offscreen
// platform, the one its code needs: QCoreApplication for GUI-free code (it
// then runs without a window system), QGuiApplication for drawing, and
// QApplication, so that widgets, fonts and images behave as in the client.
#include <gtest/gtest.h>

#if defined(OST_TEST_APP_Core)
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#elif defined(OST_TEST_APP_Gui)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
