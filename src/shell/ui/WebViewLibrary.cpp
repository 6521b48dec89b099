#include "shell/ui/WebViewLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QWidget>

#include <unistd.h>

// Qt GUI's own (exported) accessors of the application-wide share context,
// the one Qt makes at start when told to by Qt::AA_ShareOpenGLContexts.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();

namespace WebViewLibrary {
namespace {

const char* const kFileName = "libkestrova_webview.so";
const char* const kMakeView = "kestrovaCreateWebView";
// The web engine's own switch for running without its sandbox.
const char* const kSandboxOff = "QTWEBENGINE_DISABLE_SANDBOX";
using MakeView = QWidget* (*)(QWidget* parent);

class LoadRelay : public QObject {
    Q_OBJECT
public:
    LoadRelay(QObject* parent, Watch watch, std::function<void(bool)> loaded)
        : QObject(parent)
        , m_watch(watch)
        , m_loaded(std::move(loaded))
    {
    }

public slots:
    void pageLoaded(bool ok)
    {
        if (m_watch == Watch::NextLoad) {
            // Deaf from here on; gone once the event loop is back.
            QObject::disconnect(sender(), nullptr, this, nullptr);
            deleteLater();
        }
        m_loaded(ok);
    }

private:
    Watch m_watch;
    std::function<void(bool)> m_loaded;
};

QOpenGLContext* g_sharedContext = nullptr;

void releaseSharedContext()
{
    if (qt_gl_global_share_context() == g_sharedContext)
        qt_gl_set_global_share_context(nullptr);
    delete g_sharedContext;
    g_sharedContext = nullptr;
}

// The web engine draws in OpenGL contexts that share their textures with the
// window's through the application's share context. Asked for at start
// (Qt::AA_ShareOpenGLContexts before the application object), Qt would make
// that context in every run and so map the OpenGL driver (50 MiB for a
// software one) whether or not the forms are ever opened. Made here, before
// the engine is loaded and before any window of the program draws with
// OpenGL, it costs that only once the forms are opened, and the engine finds
// it as it would have at start.
void prepareSharedContext()
{
    if (qt_gl_global_share_context() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    // Set even when it cannot be made (no OpenGL at all, as on a display-less
    // test run): the engine then draws without the GPU, but it reads the
    // context's format and fails without one.
    context->create();
    g_sharedContext = context;
    qt_gl_set_global_share_context(context);
    qAddPostRoutine(releaseSharedContext);
    // Qt::AA_ShareOpenGLContexts is left unset (set now, Qt only warns that
    // it is late): the window's OpenGL drawing shares with the global context
    // without it, and the one thing that reads it, a web view moving to
    // another window, never happens here.
}

} // namespace

QString defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kFileName));
}

bool switchSandboxOffForRoot(bool runningAsRoot)
{
    if (!runningAsRoot)
        return false;
    // Read when the engine starts (its first view), so it must be set
    // before that; the engine's own processes inherit it.
    if (!qEnvironmentVariableIsSet(kSandboxOff))
        qputenv(kSandboxOff, "1");
    return true;
}

QWidget* createView(const QString& path, QWidget* parent, QString& error)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path)) {
        error = QStringLiteral("The forms cannot be shown: the web browser library %1 is missing. "
                               "Build or install the program again.").arg(shown);
        return nullptr;
    }
    // The engine reads the share context as it is loaded.
    prepareSharedContext();
    switchSandboxOffForRoot(::geteuid() == 0);
    QLibrary library(path);
    // Loaded once and kept: the engine cannot be unloaded while it runs.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    auto make = reinterpret_cast<MakeView>(library.resolve(kMakeView));
    if (!make) {
        error = QStringLiteral("The forms cannot be shown: the web browser library %1 could not be loaded (%2).")
                    .arg(shown, library.errorString());
        return nullptr;
    }
    QWidget* view = make(parent);
    if (!view)
        error = QStringLiteral("The forms cannot be shown: the web browser library %1 gave no browser.").arg(shown);
    return view;
}

QObject* onLoadFinished(QWidget* view, QObject* context, Watch watch, std::function<void(bool)> loaded)
{
    if (!view || view->metaObject()->indexOfSignal("loadFinished(bool)") < 0)
        return nullptr;
    auto* relay = new LoadRelay(context, watch, std::move(loaded));
    QObject::connect(view, SIGNAL(loadFinished(bool)), relay, SLOT(pageLoaded(bool)));
    return relay;
}

} // namespace WebViewLibrary

#include "WebViewLibrary.moc"
