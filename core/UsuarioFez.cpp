/*
 * Records audited actions in USUARIOFEZ. A caller passes the details of one action to the matching
 * Auditoria function, which only builds the screen name and the text, and then hands that record
 * to GravaUsuarioFez with its own transaction. The builders touch no database and keep no state,
 * so they can run before the change itself, while the details to be recorded can still be read.
 * Names are shortened twice: first inside the sentence, to leave room for what follows them, and
 * then the whole text to the column's width.
 */
#include "core/UsuarioFez.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/BrLocale.h"

void GravaUsuarioFez(Transaction& transacao, const RegistroAuditoria& registro, const QString& usuario,
                     const QDateTime& quando)
{
    // The query is built on the caller's transaction and not on one of its own; otherwise a
    // rollback of the audited change would leave its row behind.
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("insert into USUARIOFEZ (DATA, USUARIO, TELA, OBS) values (:DATA, :USUARIO, :TELA, :OBS)"));
    q.setParam(QStringLiteral("DATA"), quando);
    // A text wider than its column would make the insert fail and take the change it records
    // down with it: the columns keep what fits.
    q.setParam(QStringLiteral("USUARIO"), usuario.left(kLarguraUsuarioFezUsuario));
    q.setParam(QStringLiteral("TELA"), registro.tela.left(kLarguraUsuarioFezTela));
    // The cut takes the end of the text: a sentence of 130 characters loses its last 10. Whatever
    // matters most therefore has to stand early in the sentences built below.
    q.setParam(QStringLiteral("OBS"), registro.obs.left(kLarguraUsuarioFezObs));
    q.execSql();
}

namespace {

// Two decimals for the amounts in the texts. Quantities do not pass through here; the stock
// movement formats its own without decimals.
QString Valor(double v)
{
    return br::number(v, 2);
}

// The screen names are UTF-8 literals, some with accents such as "Consignação", so they must be
// read as UTF-8; read as Latin-1, each accented letter would become two characters.
RegistroAuditoria Registro(const char* tela, const QString& obs)
{
    return {QString::fromUtf8(tela), obs};
}

} // namespace

// The fixed part takes 27 characters, so with a code of 3, a blank and a name cut to 20 the text
// ends at 51, well inside the 120 of the column. A shorter name is used whole.
RegistroAuditoria AuditoriaExclusaoRepresentante(const QString& codigo, const QString& nome)
{
    return Registro("Tela Cadastro de representantes", "Excluiu o representante nº " + codigo + " " + nome.left(20));
}

RegistroAuditoria AuditoriaExclusaoInstalador(const QString& codigo, const QString& nome)
{
    return Registro("Tela Cadastro de instaladores", "Excluiu o instalador nº " + codigo + " " + nome.left(20));
}

RegistroAuditoria AuditoriaAlteracaoCfop(const QString& cfop)
{
    return Registro("Tela cfop", "Alterou CFOP nº " + cfop);
}

RegistroAuditoria AuditoriaExclusaoCfop(const QString& cfop)
{
    return Registro("Tela cfop", "Excluiu CFOP nº " + cfop);
}

RegistroAuditoria AuditoriaExclusaoCliente(const QString& codigo, const QString& nome)
{
    return Registro("Tela Cadastro de clientes", "Excluiu o cliente nº " + codigo + " " + nome.left(20));
}

RegistroAuditoria AuditoriaExclusaoFornecedor(const QString& codigo, const QString& nome)
{
    return Registro("Tela Cadastro de fornecedores", "Excluiu o fornecedor nº " + codigo + " " + nome.left(20));
}

RegistroAuditoria AuditoriaExclusaoProduto(const QString& codigo, const QString& descricao)
{
    return Registro("Tela Cadastro de produtos", "Excluiu o produto nº " + codigo + " " + descricao.left(20));
}

RegistroAuditoria AuditoriaExclusaoReferencia(const QString& codigo, const QString& descricao)
{
    return Registro("Tela Cadastro de referências", "Excluiu a referencia nº " + codigo + " " + descricao.left(20));
}

// Both codes go in whole, the old one first, so that the row links what was recorded under either
// of them.
RegistroAuditoria AuditoriaAlteracaoCodigoProduto(const QString& codigoAntigo, const QString& codigoNovo)
{
    return Registro("Tela alteração de código de produto",
                    "Alterou o produto nº " + codigoAntigo + " para " + codigoNovo);
}

// With the 22 characters in front, the text never passes 58.
RegistroAuditoria AuditoriaImportacaoProduto(const QString& produtoLido)
{
    return Registro("Importar produtos", "Importou o produto nº " + produtoLido.left(36));
}

// The whole sentence is cut here and not the product alone: the fixed words take 33 characters,
// which leaves 87 for the product.
RegistroAuditoria AuditoriaConsolidacaoEstoque(const QString& produto)
{
    return Registro("Produtos", QString("Consolidação de estoque Produto: " + produto).left(120));
}

RegistroAuditoria AuditoriaExclusaoMovimentoEstoque(const QString& produto, const QString& tipo, double quantidade)
{
    // The quantity with thousands separators and no decimals ("1.500").
    return Registro("Tela Movimentação de estoque", "Excluiu o produto " + produto + ", Tipo : " + tipo + ", Qtde "
                                                        + br::number(quantidade, 0, true));
}

// The account's description is cut to 15 so that the date and the amount after it still fit.
RegistroAuditoria AuditoriaExclusaoContaCorrente(const QString& descricaoConta, const QDate& data, double valor)
{
    return Registro("Tela conta corrente", "Excluiu da conta " + descricaoConta.left(15) + ", Data " + br::date(data)
                                               + ", R$ " + Valor(valor));
}

RegistroAuditoria AuditoriaExclusaoContaReceber(const QString& documento, const QString& nome, double valor)
{
    return Registro("Tela Contas a receber", "Excluiu o contas a receber nº " + documento + ", do cliente "
                                                 + nome.left(20) + ",  no valor de R$ " + Valor(valor));
}

RegistroAuditoria AuditoriaExclusaoContaPagar(const QString& titulo, const QString& nome, double valor)
{
    return Registro("Tela Contas a pagar", "Excluiu o titulo nº " + titulo + ",  do credor " + nome.left(20)
                                               + ",  no valor de R$ " + Valor(valor));
}

// Differs from the deletion of a sales order only in its verb; the screen name is the same, so the
// text alone tells the two actions apart.
RegistroAuditoria AuditoriaCancelamentoPedidoVenda(const QString& pedido, const QString& nome)
{
    return Registro("Tela Pedidos de Venda", "Cancelou o pedido nº " + pedido + ", do cliente " + nome.left(30) + ".");
}

RegistroAuditoria AuditoriaExclusaoPedidoVenda(const QString& pedido, const QString& nome)
{
    return Registro("Tela Pedidos de Venda", "Excluiu o pedido nº " + pedido + ", do cliente " + nome.left(30) + ".");
}

// The list of orders comes last and is not cut here. With a number of 3 digits the fixed words and
// the number take 53 characters, so GravaUsuarioFez keeps the first 67 of the list.
RegistroAuditoria AuditoriaExclusaoOrdemMontagem(const QString& numero, const QString& pedidos)
{
    return Registro("Tela ordens de montagem", "Excluiu a ordem de montagem " + numero + ",  com o(s) pedido(s) " + pedidos);
}

RegistroAuditoria AuditoriaExclusaoVenda(const QString& numeroNfe, const QString& nome, double total)
{
    return Registro("Tela Vendas", "Excluiu nota nº " + numeroNfe + ", do cliente " + nome.left(20)
                                       + ",  no valor de R$ " + Valor(total));
}

RegistroAuditoria AuditoriaNotaEspelho(const QString& venda, const QString& nome, double total)
{
    return Registro("Tela ESPELHO", "Gerou a nota do espelho " + venda + ", do cliente " + nome.left(20)
                                        + ",  no valor de R$ " + Valor(total));
}

RegistroAuditoria AuditoriaExclusaoVendaTerceiros(const QString& numero, const QString& nome, double total)
{
    return Registro("Tela Vendas", "Excluiu venda de terceiros nº " + numero + ", do cliente " + nome
                                       + ",  no valor de R$ " + Valor(total));
}

RegistroAuditoria AuditoriaExclusaoPedidoCompra(const QString& pedido, const QString& nome)
{
    return Registro("Tela Pedidos de Compra", "Excluiu o pedido nº " + pedido + ", do fornecedor " + nome.left(30) + ".");
}

RegistroAuditoria AuditoriaExclusaoCompra(const QString& documento, const QString& nome, double total)
{
    return Registro("Tela Compras", "Excluiu a Nota fiscal nº " + documento + ", do fornecedor " + nome.left(20)
                                        + ",  no valor de R$ " + Valor(total));
}

RegistroAuditoria AuditoriaExclusaoConsignacao(const QString& nota)
{
    return Registro("Tela Consignação", "Excluiu a consignação de Nota fiscal nº " + nota);
}

// Overload for a caller that holds the number as an integer. It gives the same text as the one
// taking strings, so a change of wording has to be made in both.
RegistroAuditoria AuditoriaExclusaoOrdemMontagem(int ordem, const QString& pedidos)
{
    return Registro("Tela ordens de montagem",
                    "Excluiu a ordem de montagem " + QString::number(ordem) + ",  com o(s) pedido(s) " + pedidos);
}
