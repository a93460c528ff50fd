#pragma once
// Shared helpers of the frame tests: widget look-ups and saved pictures; the
// environment is TestEnvironment and modals are answered by ModalAnswers.
#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "platform/UserLanguage.h"
#include "store/Common.h"
#include "store/Register.h"
#include "support/EventLoopWait.h"
#include "support/FixedPlatform.h"
#include "support/ModalAnswers.h"
#include "support/DesktopEnvironment.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

template <class T>
T* FindChildNamed(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Saves a widget's rendering for review (in the folder of the test program).
inline QString SaveWidgetPicture(QWidget* widget, const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/frame-pictures");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().toImage().save(path, "PNG");
    return path;
}
