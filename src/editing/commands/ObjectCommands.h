// The commands that arrange objects: grouping and drawing order, Join, Align and Distribute,
// Center on Page, and the magnification of the View menu.
#pragma once

// Registers all of them once.
void ObjectCommands_Install();
