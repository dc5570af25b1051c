@echo off
rem 组策略登录脚本：所有脚本共用 600 秒的时限，等待另一程序最多 60 秒。
"%~dp0..\qvxctl.exe" apply "%~dp0plugins.txt" --wait 60 --log "%~dp0..\config\fleet.log"
exit /b %ERRORLEVEL%
