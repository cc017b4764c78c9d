// Console attachment for the "-console" and "-c" switches.
#pragma once

// Joins the parent's console or opens a new one; true when the process has a
// console afterwards.
bool acquireConsole();
