#pragma once
// Registers the UI kit's components (kept apart so the kit's list reads in one place).
void RegisterUiKitComponents();
