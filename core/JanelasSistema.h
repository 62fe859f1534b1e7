#pragma once
// The windows of the System menu's settings, each group in its own unit.
void RegistraJanelasParametros();   // the store parameters and the user's display settings
void RegistraJanelasConfig();       // the configuration row and the point-of-sale parameters
