#pragma once
// The forms view's browser comes from a library of our own beside the program
// (libkestrova_webview.so), the only part that links the web engine. It is
// loaded the first time the forms view needs a browser, so that a run that
// never opens the forms maps neither the engine nor OpenGL (some 70 MiB of
// resident memory). The view is reached through QWidget and its meta-object:
// the "url" property and the loadFinished(bool) signal.
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace WebViewLibrary {

// The library's file beside the program.
QString defaultPath();
// The web engine refuses to start its sandbox for root and then ends the
// whole program ("Running as root without --no-sandbox is not supported").
// Run as root (a fresh machine, a container), the engine is therefore told
// to run without it (QTWEBENGINE_DISABLE_SANDBOX): the forms are the
// operator's own pages from the program's own server. Returns whether the
// sandbox is off for that reason; a value the environment already holds is
// kept. createView() asks this itself before the engine starts.
bool switchSandboxOffForRoot(bool runningAsRoot);
// A new web view from the library at `path`, a child of `parent`; nullptr
// when the library cannot be loaded or gives no view, and `error` then says
// why in the operator's words.
QWidget* createView(const QString& path, QWidget* parent, QString& error);
enum class Watch { NextLoad, EveryLoad };
// Calls `loaded` with the outcome when `view` has finished loading a page:
// the next time only, or each time until the returned relay is deleted. The
// relay is a child of `context`; nullptr when `view` has no loadFinished(bool)
// signal.
QObject* onLoadFinished(QWidget* view, QObject* context, Watch watch, std::function<void(bool ok)> loaded);

} // namespace WebViewLibrary
