#pragma once
// The audit log USUARIOFEZ: one row per audited action (date and time, user, screen, text), never
// changed or deleted. Each audited action has its text built here, so that the screens that write
// it say only what they did. The row is written in the same transaction as the change it records,
// and committed with it by GravaBanco: when the commit fails, neither remains.
#include <QDate>
#include <QDateTime>
#include <QString>

class Transaction;

struct RegistroAuditoria {
    QString tela;     // fixed name of the screen (USUARIOFEZ.TELA)
    QString obs;      // what was done (USUARIOFEZ.OBS)
    bool vazio() const { return tela.isEmpty() && obs.isEmpty(); }
};

// The widths of the columns; longer texts are cut to them, never refused.
constexpr int kLarguraUsuarioFezObs = 120;
constexpr int kLarguraUsuarioFezTela = 40;
constexpr int kLarguraUsuarioFezUsuario = 20;

// Inserts the row in the transaction given (no commit).
void GravaUsuarioFez(Transaction& transacao, const RegistroAuditoria& registro, const QString& usuario,
                     const QDateTime& quando = QDateTime::currentDateTime());

// ------------------------------------------------------------------ the audited actions
// Codes and names as the screen's query holds them; names and descriptions are cut where the
// text says (name(20) is its first 20 characters); amounts with thousands separators and two
// decimals.
RegistroAuditoria AuditoriaExclusaoRepresentante(const QString& codigo, const QString& nome);
RegistroAuditoria AuditoriaExclusaoInstalador(const QString& codigo, const QString& nome);
RegistroAuditoria AuditoriaAlteracaoCfop(const QString& cfop);
RegistroAuditoria AuditoriaExclusaoCfop(const QString& cfop);
RegistroAuditoria AuditoriaExclusaoCliente(const QString& codigo, const QString& nome);
RegistroAuditoria AuditoriaExclusaoFornecedor(const QString& codigo, const QString& nome);
RegistroAuditoria AuditoriaExclusaoProduto(const QString& codigo, const QString& descricao);
RegistroAuditoria AuditoriaExclusaoReferencia(const QString& codigo, const QString& descricao);
RegistroAuditoria AuditoriaAlteracaoCodigoProduto(const QString& codigoAntigo, const QString& codigoNovo);
// The product as read from the exchange file (at most 36 characters of it).
RegistroAuditoria AuditoriaImportacaoProduto(const QString& produtoLido);
RegistroAuditoria AuditoriaConsolidacaoEstoque(const QString& produto);
RegistroAuditoria AuditoriaExclusaoMovimentoEstoque(const QString& produto, const QString& tipo, double quantidade);
RegistroAuditoria AuditoriaExclusaoContaCorrente(const QString& descricaoConta, const QDate& data, double valor);
RegistroAuditoria AuditoriaExclusaoContaReceber(const QString& documento, const QString& nome, double valor);
RegistroAuditoria AuditoriaExclusaoContaPagar(const QString& titulo, const QString& nome, double valor);
RegistroAuditoria AuditoriaCancelamentoPedidoVenda(const QString& pedido, const QString& nome);
RegistroAuditoria AuditoriaExclusaoPedidoVenda(const QString& pedido, const QString& nome);
RegistroAuditoria AuditoriaExclusaoOrdemMontagem(const QString& numero, const QString& pedidos);
RegistroAuditoria AuditoriaExclusaoVenda(const QString& numeroNfe, const QString& nome, double total);
RegistroAuditoria AuditoriaNotaEspelho(const QString& venda, const QString& nome, double total);
RegistroAuditoria AuditoriaExclusaoVendaTerceiros(const QString& numero, const QString& nome, double total);
RegistroAuditoria AuditoriaExclusaoPedidoCompra(const QString& pedido, const QString& nome);
RegistroAuditoria AuditoriaExclusaoCompra(const QString& documento, const QString& nome, double total);
RegistroAuditoria AuditoriaExclusaoConsignacao(const QString& nota);
// The assembly-order list: PEDIDOS as stored, after two blanks.
RegistroAuditoria AuditoriaExclusaoOrdemMontagem(int ordem, const QString& pedidos);
