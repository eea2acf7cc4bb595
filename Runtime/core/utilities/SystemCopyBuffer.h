#pragma once
// The text that stands for the system clipboard of the script GUI.

#include <string>

std::string GetSystemCopyBuffer();
void SetSystemCopyBuffer(const std::string& text);
