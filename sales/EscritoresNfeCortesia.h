#pragma once
// The door between the other-movement list and the NF-e text writers: a writer registers under
// its name and the list's button of that writer runs it on the list's current row, after "Gerar
// Nf-E ?". A button whose writer is not registered stays disabled.
#include <QString>

#include <functional>

class MemTable;
class Query;

// What a writer is handed: the list's current header row, its store query and its item table.
struct DadosNfeCortesia {
    Query& cabecalho;     // Qr_CabCortesia, on the row to write; the writer reopens it when it ends
    Query& empresa;       // QryEmpresa, the store parameter "cdloja"
    MemTable& produtos;   // CDSProd
};
using EscritorNfeCortesia = std::function<void(DadosNfeCortesia&)>;

// The writers' names: GeraNfeTxtCorvanti, GeraNfeTxt400, GeraNfeTxtPardumix, GeraNfeTxtFandrovia,
// GeraNfeTxt310Nova, GeraNfeTxtSubLimite, GeraNfeTxt310.
void RegistraEscritorNfeCortesia(const QString& nome, EscritorNfeCortesia escritor);
// The registered writer, or an empty function.
EscritorNfeCortesia EscritorNfeCortesiaRegistrado(const QString& nome);
