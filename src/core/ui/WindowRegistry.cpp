/*
 * Looks windows up by name through registered getters and acts on them or on their named child
 * controls. Each call resolves the window afresh, so no window pointer is kept and a window may be
 * unloaded between calls. Calls that prepare or show a window load it first; calls that query,
 * hide, close, refresh or click use it only if it is already loaded. Unknown names are skipped
 * silently, except that showThen still runs its callback.
 */
#include "core/ui/WindowRegistry.h"

#include <QApplication>

#include "core/ui/PleaseWait.h"
#include "core/ui/WaitForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

#include <memory>

namespace {

QWidget* control(QWidget* window, const QString& name)
{
    // Searches nested children too. A null window gives a null control, so callers can pass the
    // result of window() straight in.
    return window ? window->findChild<QWidget*>(name) : nullptr;
}

} // namespace

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

WindowRegistry::WindowRegistry()
{
    // form() would load the box, so isLoaded() is asked first when the caller does not want
    // loading.
    add(QStringLiteral("WaitForm"),
        [](bool load) -> QWidget* { return (load || WaitForm::isLoaded()) ? WaitForm::form() : nullptr; });
    add(QStringLiteral("PleaseWait"),
        [](bool load) -> QWidget* { return (load || PleaseWait::isLoaded()) ? PleaseWait::form() : nullptr; });
}

void WindowRegistry::add(const QString& name, WindowGetter getter)
{
    if (getter)
        m_windows.insert(name, std::move(getter));
    else
        m_windows.remove(name);
}

bool WindowRegistry::contains(const QString& name) const
{
    return m_windows.contains(name);
}

QWidget* WindowRegistry::window(const QString& name, bool load) const
{
    const auto it = m_windows.constFind(name);
    // A registered name can still give nullptr: with load false, the getter returns nothing for a
    // window that is not loaded.
    return it == m_windows.constEnd() ? nullptr : it.value()(load);
}

bool WindowRegistry::isVisible(const QString& form) const
{
    QWidget* w = window(form, false);
    return w && w->isVisible();
}

bool WindowRegistry::modalShown() const
{
    // Counts a modal window of this application whether or not it is registered here.
    return QApplication::activeModalWidget() != nullptr;
}

void WindowRegistry::show(const QString& form)
{
    if (QWidget* w = window(form, true))
        w->show();
}

void WindowRegistry::showThen(const QString& form, std::function<void()> closed)
{
    QWidget* w = window(form, true);
    auto* dialog = qobject_cast<QDialog*>(w);
    if (!dialog) {
        // Nothing to wait for: it counts as shown and closed at once.
        if (w)
            w->show();
        if (closed)
            closed();
        return;
    }
    // The handler disconnects itself before calling back, so a dialog that is kept and shown again
    // does not run closed twice. The connection sits in a shared pointer because the lambda must
    // hold it before connect() has returned it.
    auto once = std::make_shared<std::function<void()>>(std::move(closed));
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(dialog, &QDialog::finished, dialog, [once, connection](int) {
        QObject::disconnect(*connection);
        if (*once)
            (*once)();
    });
    // Shown only after connecting, so that finished cannot be missed. show() does not block; the
    // caller continues at once.
    dialog->show();
}

void WindowRegistry::hide(const QString& form)
{
    if (QWidget* w = window(form, false))
        w->hide();
}

void WindowRegistry::close(const QString& form)
{
    if (QWidget* w = window(form, false)) {
        // Hiding alone would leave the window loaded with its old contents; close() sends the
        // close event on which a SingleDialog unloads itself.
        w->hide();
        w->close();
    }
}

void WindowRegistry::setCaption(const QString& form, const QString& caption)
{
    if (QWidget* w = window(form, true))
        w->setWindowTitle(caption);
}

void WindowRegistry::refresh(const QString& form)
{
    // A window that keeps its contents up to date has a slot "refresh".
    if (QWidget* w = window(form, false))
        QMetaObject::invokeMethod(w, "refresh");
}

void WindowRegistry::setControlText(const QString& form, const QString& name, const QString& text)
{
    QWidget* c = control(window(form, true), name);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(c)) {
        // Moving the cursor to the end also scrolls the last lines of a long text into view.
        plain->setPlainText(text);
        plain->moveCursor(QTextCursor::End);
    } else if (auto* rich = qobject_cast<QTextEdit*>(c)) {
        rich->setPlainText(text);
        rich->moveCursor(QTextCursor::End);
    } else if (auto* line = qobject_cast<QLineEdit*>(c)) {
        line->setText(text);
        line->setCursorPosition(int(text.size()));
    } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
        combo->setCurrentText(text);
    } else if (auto* list = qobject_cast<QListWidget*>(c)) {
        // The text selects an entry here and does not add one: the first exact match becomes
        // current, and no match clears the current item.
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        list->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    } else if (auto* label = qobject_cast<QLabel*>(c)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
        button->setText(text);
    }
}

void WindowRegistry::setControlItems(const QString& form, const QString& name, const QStringList& items)
{
    // Replacing the entries drops the earlier selection, so a caller that wants one selected sets
    // the items first and the text afterwards.
    QWidget* c = control(window(form, true), name);
    if (auto* combo = qobject_cast<QComboBox*>(c)) {
        combo->clear();
        combo->addItems(items);
    } else if (auto* list = qobject_cast<QListWidget*>(c)) {
        list->clear();
        list->addItems(items);
    }
}

void WindowRegistry::setControlEnabled(const QString& form, const QString& name, bool enabled)
{
    if (QWidget* c = control(window(form, true), name))
        c->setEnabled(enabled);
}

void WindowRegistry::setControlChecked(const QString& form, const QString& name, bool checked)
{
    // Qt ignores this for a button that is not checkable. A change emits toggled but not clicked,
    // so click handlers do not run.
    if (auto* button = qobject_cast<QAbstractButton*>(control(window(form, true), name)))
        button->setChecked(checked);
}

void WindowRegistry::click(const QString& form, const QString& name)
{
    // Acts as a press by the operator, so a disabled button does nothing.
    if (auto* button = qobject_cast<QAbstractButton*>(control(window(form, false), name)))
        button->click();
}

QWidget* WindowRegistry::mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("MainForm"))
            return w;
    }
    return nullptr;
}
