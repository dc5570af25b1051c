@echo off
rem 安装命令（Intune Win32 应用、ConfigMgr 应用程序）：按 plugins.txt 安装和升级插件。
rem Creo 正在运行时不作更改，退出码为 1618，部署工具稍后重试。
"%~dp0..\qvxctl.exe" apply "%~dp0plugins.txt" --busy-exit 1618 --log "%~dp0..\config\fleet.log"
exit /b %ERRORLEVEL%
