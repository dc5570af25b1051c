// A program that does nothing until it is killed: tests start copies of it
// under the names of the programs they stand in for. It tells its starter
// that it runs by writing one byte to its standard output.
#include <windows.h>

int main() {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "r", 1, &written, nullptr);
    for (;;) Sleep(INFINITE);
}
