#pragma once
// What the five read-only windows about a client share: one data-module query written for the
// client (the caller opens it and shows the window only when it holds rows), a grid without
// include, alter or delete, a column search that repeats the window's own query for the same
// client, and Esc to close.
#include "core/ListaCadastro.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

// The parts of a window's query. `condicao` is "" or a clause beginning with "where"; the client
// is its parameter `parametro` (none for a query over every client).
struct ConsultaHistorico {
    QString campos;
    QString tabelas;
    QString condicao;
    QString ordem;                   // " order by ..." of the opening; empty: none
    QString parametro;
    // The table an order clause and the search name a grid column with (the joined tables share
    // many names); a column not listed is named with `tabelaItem`.
    QMap<QString, QString> tabelaDaColuna;
    QString tabelaItem;
};

class THistoricoCliente : public TListaCadastro {
    Q_OBJECT
public:
    THistoricoCliente(Query& consulta, ConsultaHistorico partes, const QVariant& cliente, QWidget* parent = nullptr);
    ~THistoricoCliente() override;

    // The select of the window's query for its client in that order ("" : none).
    QString SqlGrade(const QString& ordem) const;
    // Writes and opens the query for the client; false when it holds no row. A failing open
    // counts as empty when `guarda` is set (after the error is told), else it is told and the
    // query stays closed as well.
    bool AbreConsulta(bool guarda = false);
    // The caller's protocol: opens the query; on no rows "Arquivo vazio." and false.
    bool AbreOuAvisa(bool guarda = false);
    // A value of a fetched row, by field name (null when the field is not in the query).
    QVariant ValorNaLinha(int linha, const QString& campo) const;

    const ConsultaHistorico Partes;
    const QVariant Cliente;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    void TFrameBase1TbIncluirClick() override {}
    void TFrameBase1TbAlterarClick() override {}
    void TFrameBase1TbExcluirClick() override {}
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;
    void showEvent(QShowEvent* event) override;
};
