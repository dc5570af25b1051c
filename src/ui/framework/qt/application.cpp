#include <sys/eventfd.h>
#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>
#include <QUrl>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/framework/qt/qt_text.h"
#include "ui/framework/qt/qt_window.h"

namespace ui::framework::backend {
namespace {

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

// Other threads wake the user-interface thread through an event counter the
// thread watches: the write and the read order the two threads for every
// checker, and wake-ups pending at once are one. The calls themselves cross
// under the framework's own lock.
std::atomic<int> wakeCounter = -1;

void WatchWakeCounter(QObject* owner) {
    wakeCounter = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeCounter < 0) return;
    auto* watcher = new QSocketNotifier(wakeCounter, QSocketNotifier::Read, owner);
    QObject::connect(watcher, &QSocketNotifier::activated, owner, [] {
        std::uint64_t wakeUps = 0;
        if (read(wakeCounter, &wakeUps, sizeof wakeUps) < 0) return;
        RunPostedCalls();
    });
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
    WatchWakeCounter(QCoreApplication::instance());
    return true;
}

void WakeUiThread() {
    if (wakeCounter < 0) return;
    const std::uint64_t one = 1;
    static_cast<void>(write(wakeCounter, &one, sizeof one));
}

void PumpWhileBusy(const std::function<bool()>& finished) {
    while (!finished())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}

void PumpMessages(int maxWaitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                    maxWaitMs);
}

void OpenUrl(const std::string& url) { QDesktopServices::openUrl(QUrl(ToQt(url))); }

}  // namespace ui::framework::backend
