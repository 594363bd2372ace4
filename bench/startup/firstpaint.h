// SPDX-License-Identifier: MIT
// Quits the application once a window has been painted for the first time, and prints the
// wall-clock moment of that paint (nanoseconds since the epoch) on standard output, so that a
// script that noted the moment it started the program gets the time to the first paint.
#pragma once

class QWidget;

void QuitAfterFirstPaint(QWidget* window);
