# Build step: the Windows packages' README.txt, a short guide for Windows users, as Notepad
# reads it whatever the system's code page: UTF-8 with a byte-order mark, lines ending in CR LF.
#   cmake -DTEMPLATE=README.txt.in -DVERSION=… -DOUTPUT=README.txt -P make_readme.cmake
file(READ ${TEMPLATE} text)
string(CONFIGURE "${text}" text @ONLY)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE ${OUTPUT} "${bom}${text}")
