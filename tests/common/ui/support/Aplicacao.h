#pragma once

// Whether the test application had installed the program's message boxes.
extern bool GJanelasInstaladas;
