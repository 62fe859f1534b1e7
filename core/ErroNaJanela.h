#pragma once
// The boxes in which the program shows errors and the rules' messages to the clerk (core/ErroAplicacao):
// installed by the application object before the first window.
void InstalaErrosNaJanela();
