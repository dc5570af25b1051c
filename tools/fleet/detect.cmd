@echo off
rem 检测命令：与 plugins.txt 一致时输出一行、退出码为 0；不一致时没有输出、退出码为 1。
rem ConfigMgr 请在 check 一行的末尾加上 --drift-exit 0（不一致时退出码也为 0，输出为空）。
"%~dp0..\qvxctl.exe" check "%~dp0plugins.txt"
exit /b %ERRORLEVEL%
