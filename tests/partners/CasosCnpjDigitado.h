#pragma once
// The CNPJs a clerk types into a partner's editor, with what the edit shows after the keys and what
// the save stores (nullptr: refused with "CNPJ inválido.").

struct CasoCnpjDigitado {
    const char* caso;
    const char* teclas;
    const char* mostrado;
    const char* gravado;
};

inline constexpr CasoCnpjDigitado kCasosCnpjDigitado[] = {
    {"numérico válido", "11222333000181", "11.222.333/0001-81", "11222333000181"},
    {"numérico inválido", "11222333000182", "11.222.333/0001-82", nullptr},
    {"alfanumérico válido", "12ABC34501DE35", "12.ABC.345/01DE-35", "12ABC34501DE35"},
    {"alfanumérico inválido", "12ABC34501DE36", "12.ABC.345/01DE-36", nullptr},
    {"minúsculas", "12abc34501de35", "12.ABC.345/01DE-35", "12ABC34501DE35"},
    // The mask refuses the letter in a check digit: the number stays one digit short.
    {"letra no dígito", "12ABC34501DEA5", "12.ABC.345/01DE-5 ", nullptr},
};
