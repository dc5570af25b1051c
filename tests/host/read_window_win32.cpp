// read-window: what a window of another program shows, read from outside the
// way an accessibility tool reads it, for the host-level tests under Wine
// (where Ctrl+C on a message box copies nothing). Output is UTF-8.
//
//   read-window windows              the visible top-level windows: one a line,
//                                    class name and title joined by a tab (an
//                                    open popup menu is of class "#32768")
//   read-window texts TITLE          the texts of the visible top-level window
//                                    titled TITLE and of its controls, one a
//                                    line (a message box: caption, text, buttons)
//   read-window rows TITLE CONTROL   the cells of the report list CONTROL (its
//                                    id) of that window: one row a line, cells
//                                    joined by tabs
//   read-window row-point TITLE CONTROL ROW
//                                    where row ROW of that list is on the
//                                    screen: "X Y", the middle of its first cell
//
// Exits with 1 when there is no such window or control, 2 on wrong arguments.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kMaxCellLength = 1024;

void Write(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length,
                        nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()),
              &written, nullptr);
}

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (!IsWindowVisible(window) || TextOf(window) != search->title) return TRUE;
    search->found = window;
    return FALSE;
}

HWND VisibleWindowTitled(const std::wstring& title) {
    Search search{title};
    EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK WriteVisibleWindow(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t className[256] = L"";
    GetClassNameW(window, className, 256);
    Write(std::wstring(className) + L"\t" + TextOf(window) + L"\n");
    return TRUE;
}

BOOL CALLBACK WriteChildText(HWND child, LPARAM) {
    if (IsWindowVisible(child)) Write(TextOf(child) + L"\n");
    return TRUE;
}

int WriteTexts(HWND window) {
    Write(TextOf(window) + L"\n");
    EnumChildWindows(window, WriteChildText, 0);
    return 0;
}

// Memory in the list's own process, which its list messages read and write.
class RemoteBuffer {
  public:
    RemoteBuffer(HANDLE process, std::size_t size)
        : process_(process),
          address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
    ~RemoteBuffer() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    char* Address() const { return static_cast<char*>(address_); }

  private:
    HANDLE process_;
    void* address_;
};

std::wstring Cell(HWND list, HANDLE process, const RemoteBuffer& buffer, int row, int column) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<LPWSTR>(buffer.Address() + sizeof item);
    item.cchTextMax = kMaxCellLength;
    if (!WriteProcessMemory(process, buffer.Address(), &item, sizeof item, nullptr)) return {};
    const auto length =
        static_cast<std::size_t>(SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                              reinterpret_cast<LPARAM>(buffer.Address())));
    std::wstring text(length, L'\0');
    if (length > 0 && !ReadProcessMemory(process, buffer.Address() + sizeof item, text.data(),
                                         length * sizeof(wchar_t), nullptr))
        return {};
    return text;
}

HANDLE OpenProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
}

int WriteRowPoint(HWND list, int row) {
    const HANDLE process = OpenProcessOf(list);
    if (!process) return 1;
    RECT cell{};
    cell.left = LVIR_LABEL;
    bool found = false;
    {
        const RemoteBuffer buffer(process, sizeof cell);
        found = buffer.Address() &&
                WriteProcessMemory(process, buffer.Address(), &cell, sizeof cell, nullptr) &&
                SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                             reinterpret_cast<LPARAM>(buffer.Address())) &&
                ReadProcessMemory(process, buffer.Address(), &cell, sizeof cell, nullptr);
    }
    CloseHandle(process);
    if (!found) return 1;
    POINT middle{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    ClientToScreen(list, &middle);
    Write(std::to_wstring(middle.x) + L" " + std::to_wstring(middle.y) + L"\n");
    return 0;
}

int WriteRows(HWND list) {
    const HANDLE process = OpenProcessOf(list);
    if (!process) return 1;
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    {
        const RemoteBuffer buffer(process, sizeof(LVITEMW) + kMaxCellLength * sizeof(wchar_t));
        for (int row = 0; buffer.Address() && row < rows; ++row) {
            std::wstring line;
            for (int column = 0; column < columns; ++column)
                line += (column ? L"\t" : L"") + Cell(list, process, buffer, row, column);
            Write(line + L"\n");
        }
    }
    CloseHandle(process);
    return 0;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::vector<std::wstring> args(arguments, arguments + count);
    LocalFree(arguments);
    if (count == 2 && args[1] == L"windows") {
        EnumWindows(WriteVisibleWindow, 0);
        return 0;
    }
    if (count < 3) return 2;
    const HWND window = VisibleWindowTitled(args[2]);
    if (!window) return 1;
    if (args[1] == L"texts" && count == 3) return WriteTexts(window);
    if (count < 4) return 2;
    const HWND list = GetDlgItem(window, _wtoi(args[3].c_str()));
    if (!list) return 1;
    if (args[1] == L"rows" && count == 4) return WriteRows(list);
    if (args[1] == L"row-point" && count == 5) return WriteRowPoint(list, _wtoi(args[4].c_str()));
    return 2;
}
