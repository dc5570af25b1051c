@echo off
rem 修正命令（Intune 修正）：检测命令退出码为 1 时运行，使本机插件与 plugins.txt 一致。
"%~dp0..\qvxctl.exe" apply "%~dp0plugins.txt" --log "%~dp0..\config\fleet.log"
exit /b %ERRORLEVEL%
