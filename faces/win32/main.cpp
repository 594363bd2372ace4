// SPDX-License-Identifier: MIT
// Velmora for Windows: draws the barcode of three numbers and saves it as a BMP file.
#include <windows.h>

#include "faces/win32/errorbox.h"
#include "faces/win32/mainwindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    try {
        velmora::win32::MainWindow window(instance);
        window.Initialize();
        window.Show(showCommand);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (window.PreTranslateMessage(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return static_cast<int>(message.wParam);
    } catch (...) {
        velmora::win32::ShowError(nullptr);
        return 1;
    }
}
