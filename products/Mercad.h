#pragma once
// The product register's tables: MERCAD (products, services, fixed assets, raw and consumption
// material), IMPOSTOMERC (one tax row per product), MERLOJ (one row per product, store and colour
// or packaging) and FOTOSPRODUTOS (the photo and data-sheet paths). What every window of the
// product register shares about them: the kinds of item, the code lists of the tax row, the
// numbering of new products, and the rows a product's save writes beside its own: its tax row, its
// photo row and the status of its store rows.
#include "core/GravacaoCadastro.h"

#include <QString>
#include <QStringList>

class RegistroLido;
class Transaction;

// MERCAD.TIPOPRODUTO.
namespace tipoproduto {
inline constexpr char Venda[] = "P";
inline constexpr char Servico[] = "S";
inline constexpr char AtivoFixo[] = "B";
inline constexpr char MateriaPrima[] = "M";
inline constexpr char Consumo[] = "O";
} // namespace tipoproduto

// A code list of IMPOSTOMERC: the texts the editor lists, and how many leading characters of an
// item are the stored code (ESPECIETRIB keeps three, so "00  - ..." is stored as "00 ").
struct CodigosImposto {
    QString coluna;
    int largura = 1;
    QStringList itens;
};

// The list of the column (TIPOSUBST, ORIGMERC, CLASSIPI, ESPECIETRIB, CST, ICMSMOD, TRIBIPI,
// TIPOPIS, ESPECIECOFINS). Throws std::invalid_argument for any other column.
const CodigosImposto& ListaCodigosImposto(const QString& coluna);
// The lists of the sale-price-1 editor and the reference window, which differ from the register's:
// origin and IPI class offer three items, the situation codes, PIS and COFINS their full lists.
// Throws std::invalid_argument for a column without one.
const CodigosImposto& ListaCodigosImpostoPreco(const QString& coluna);
// The code stored for the item at `indice` (empty for no item).
QString CodigoDoItemImposto(const CodigosImposto& lista, int indice);
// The item a stored code selects, compared without the blanks around it ("00 " and "00" both
// select item "00"); -1 when no item has the code (an empty or unknown code).
int ItemDoCodigoImposto(const CodigosImposto& lista, const QString& codigo);

// True when the store numbers its new products (PARAMETROS.PRODAUTOMATICO is "0"); otherwise the
// user types the code. A store without a parameters row types its codes.
bool NumeracaoAutomaticaProdutos(Transaction& transacao, const QString& loja);
// The code of a new product: CONFIG.SEQPROD advanced by one and read back in one statement of the
// saving transaction, written as decimal digits without leading zeros. A code already taken (typed
// while the store did not number its products) is passed over: the counter moves on to the first
// free one. Every writer of a new numbered product takes its code from here.
QString NovoCodigoProduto(Transaction& transacao);

// Gives every store row of the product (all stores and colours) the product's status.
void DefineStatusLojasProduto(Transaction& transacao, const QString& cdmrc, const QString& status);

// The tax row a product's save writes with it.
struct ImpostoProduto {
    QString cdmrc;
    ValoresCadastro valores;   // the columns of IMPOSTOMERC and their values (CDMRC left out)
    // An alteration of the product as it was shown: the tax row is written only over the one shown
    // (`lido`; none kept when the product had none), so that a row changed, deleted or written at
    // another workstation since is refused, as the product's own row is.
    bool alteracao = false;
    const RegistroLido* lido = nullptr;
};
// Inserts the product's tax row when it has none, else updates it, in the saving transaction.
// Throws ErroDeEntrada (core/ErroAplicacao.h) with the message of a row changed or deleted
// elsewhere, and nothing has been written by it; the caller's rollback takes the rest back.
void GravaImpostoProduto(Transaction& transacao, const ImpostoProduto& imposto);
// The product's photo path (FOTOSPRODUTOS.CAMINHOFOTO), trimmed: set on its row, which is created
// when there is none. Without a path the row goes, unless it still names a data sheet
// (CAMINHOFICHA, kept by the other product form): then only its photo path is emptied.
void GravaFotoProduto(Transaction& transacao, const QString& cdmrc, const QString& caminho);
