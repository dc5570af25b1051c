#pragma once

#include <functional>
#include <string>

// The framework's process-wide services: start-up, the quit request, the
// user-interface thread.
namespace ui::framework {

// Prepares the window system for this process (idempotent). Every other
// framework call does it on first use; the library calls it on the first
// MainDlg call. Must run on the thread that will run the windows.
bool Initialize();

// The quit request: ends every modal loop running now or started afterwards,
// until the request is taken.
void PostQuitMessage(int exitCode);
bool IsQuitPending();
// Takes a pending quit request (the host's message loop); false when none.
bool TakeQuitRequest(int* exitCode = nullptr);

bool IsUiThread();

// Runs `call` on the user-interface thread and waits until it is done. On the
// user-interface thread it simply runs.
void SendToUi(const std::function<void()>& call);

// Runs `work` on a helper thread while the user-interface thread keeps its
// windows painted (no user input is handled meanwhile); returns when `work`
// is done. Message boxes and SendToUi calls made by `work` are carried out.
void RunWhileBusy(const std::function<void()>& work);
bool IsBusy();

// Opens an address in the system's web browser.
void OpenInBrowser(const std::string& url);

}  // namespace ui::framework
