# SPDX-License-Identifier: MIT
# Copies a text file with Windows line ends (CR LF), for Notepad and the installer's pages:
#   cmake -DINPUT=FILE -DOUTPUT=FILE -P crlf.cmake
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
