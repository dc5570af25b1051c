#include "ui/framework/application.h"

#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "ui/framework/automation.h"
#include "ui/framework/dialog_impl.h"
#include "ui/framework/message_boxes.h"
#include "ui/framework/qt_text.h"

namespace ui::framework {
namespace {

bool quitPending = false;
int quitCode = 0;
int busyDepth = 0;
Automation* automation = nullptr;

// The thread that runs the windows; unset until Initialize. Made on first use,
// so that no initialiser of this file can reset it after it was set.
std::thread::id& UiThread() {
    static std::thread::id uiThread;
    return uiThread;
}

// Qt WebEngine refuses to start its sandbox as root and finds no GPU on the
// offscreen platform; both are told before the first page is made.
void PrepareWebEngineEnvironment() {
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool offscreen = platform && std::string(platform) == "offscreen";
    if (geteuid() == 0 || offscreen) {
        std::string flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")
                                ? std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")
                                : "";
        if (geteuid() == 0 && flags.find("--no-sandbox") == std::string::npos)
            flags += " --no-sandbox";
        if (offscreen && flags.find("--disable-gpu") == std::string::npos)
            flags += " --disable-gpu";
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    }
}

// Qt's own texts (the choosers, standard buttons, an edit's context menu) in
// Chinese like every other text, whatever the system's language.
void LoadQtChineseTexts() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

bool HasDisplay() {
    return std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") ||
           std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

bool Initialize() {
    if (QApplication::instance()) return true;
    if (!HasDisplay()) return false;
    PrepareWebEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static int argc = 1;
    static char name[] = "qvx";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    LoadQtChineseTexts();
    QApplication::setFont(DialogFont());
    QApplication::setQuitOnLastWindowClosed(false);
    UiThread() = std::this_thread::get_id();
    InstallMessageBoxes();
    return true;
}

void PostQuitMessage(int exitCode) {
    OnUiThread([&] {
        quitPending = true;
        quitCode = exitCode;
        EndAllModalLoops();
    });
}

bool IsQuitPending() {
    return OnUiThread([] { return quitPending; });
}

bool TakeQuitRequest(int* exitCode) {
    return OnUiThread([&] {
        if (!quitPending) return false;
        if (exitCode) *exitCode = quitCode;
        quitPending = false;
        return true;
    });
}

bool IsUiThread() {
    const std::thread::id uiThread = UiThread();
    return uiThread == std::thread::id() || std::this_thread::get_id() == uiThread;
}

void SendToUi(const std::function<void()>& call) {
    if (IsUiThread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&call] { call(); }, Qt::BlockingQueuedConnection);
}

void RunWhileBusy(const std::function<void()>& work) {
    if (!IsUiThread() || !QApplication::instance()) {
        work();
        return;
    }
    ++busyDepth;
    QEventLoop loop;
    std::atomic<bool> done = false;
    std::exception_ptr failure;
    std::thread helper([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    QTimer::singleShot(0, &loop, [] {
        if (automation) automation->WhileBusy();
    });
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    helper.join();
    --busyDepth;
    if (failure) std::rethrow_exception(failure);
}

bool IsBusy() { return busyDepth > 0; }

void OpenInBrowser(const std::string& url) {
    if (automation) {
        automation->OpenInBrowser(url);
        return;
    }
    QDesktopServices::openUrl(QUrl(ToQt(url)));
}

Automation* SetAutomation(Automation* next) {
    Automation* previous = automation;
    automation = next;
    return previous;
}

Automation* CurrentAutomation() { return automation; }

}  // namespace ui::framework
