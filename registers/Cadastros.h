#pragma once
// The register windows that the main menu opens. Each registers under its entry's name the
// function that prepares it (title, bar colours, context fields, list query) and shows it.
class TFrameBase;

// Registers the openers of the register windows in the main menu's table of entries.
void RegistraJanelasCadastros();

// The edition's colours on a list opened from the menu: the bar in the edition's colour and the
// edition's name in its band.
void CoresDaEdicao(TFrameBase* barra);
