#pragma once
// Small helpers for tests that drive windows through their controls.
#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

// Deletes the windows that closed themselves with deleteLater().
inline void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The control of a window by its object name; a missing one fails the test.
template <class T>
T* child(QWidget* form, const char* name)
{
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace testsupport
