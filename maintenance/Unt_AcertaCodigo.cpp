/*
 * Changes a product's code throughout the database and gives the user the window for it. Leaving a
 * field runs ConfereAoSair, which wants an active product in the first field and an unused code in
 * the second. Saving checks again, asks for confirmation and runs TrocaCodigoProduto through the
 * inherited Executa on the program's transaction. The lookup button fills the first field by way
 * of the data module's shared query Qr_Merc8, which the destructor closes.
 */
#include "maintenance/Unt_AcertaCodigo.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariantMap>

#include <optional>
#include <utility>

TFrm_AcertaCodigo* Frm_AcertaCodigo = nullptr;

namespace {

// Every column that names a product by its code, in the order the change runs.
const std::pair<const char*, const char*> kAcertaCodigoColunas[] = {
    {"MERCAD", "CDMRC"},           {"MERLOJ", "CDMRC"},          {"LANCAMOVIM", "CDMRC"},
    {"IMPOSTOMERC", "CDMRC"},      {"MERCCOMPRAS", "CDMRC"},     {"MERCVENDAS", "CDMRC"},
    {"MERCNOTAFISCAL", "CDMRC"},   {"MERCNOTAFISCALOUT", "CDMRC"}, {"MERCORC", "CDMRC"},
    {"MERCORCCOMPRA", "CDMRC"},    {"MERCORDEMSERVICO", "CDMRC"}, {"MERCPDV", "CDMRC"},
    {"MERCPEDFORNEC", "CDMRC"},    {"MERCPEDVENDAS", "CDMRC"},   {"MERCVENDAST", "CDMRC"},
    // What the product carries with it and what other rows say of it.
    {"COMPOSICAOMRC", "CDMRC"},    {"COMPOSICAOMRC", "CDMRC1"},  {"FOTOSPRODUTOS", "CDMRC"},
    {"COTACAOMRC", "CDMRC"},       {"TABMCR", "CDMRC"},          {"PRODUTOSCLIENTE", "CDMRC"},
    {"ETIQUETA", "CDMRC"},         {"MERCAD", "CDMRC1"},         {"MERCAD", "CDMRCPAI"},
    {"REFERENCIA", "CDMRC1"},      {"BOLTRN_ITENS", "CDMRC"},    {"CABTRANSFITENSEMB", "CDMRC"},
    {"CONSIG_ITENS", "CDMRC"},     {"DEVCONSIG_ITENS", "CDMRC"}, {"DEVMERC", "CDMRC"},
    {"DEVMERCVENDAS", "CDMRC"},    {"MERCPEDVENDASP", "CDMRC"},
};

// Asks Firebird's own catalogue, where unquoted names are stored in capitals, so the names in
// kAcertaCodigoColunas must be in capitals to be found.
bool acertaCodigoColunaExiste(Transaction& t, const QString& tabela, const QString& coluna)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :T and RDB$FIELD_NAME = :C"));
    q.setParam(QStringLiteral("T"), tabela);
    q.setParam(QStringLiteral("C"), coluna);
    q.open();
    return !q.eof();
}

// The product's description; none when no product (active, if asked) has the code.
std::optional<QString> acertaCodigoDescricao(const QString& codigo, bool soAtivo)
{
    const QVariantMap linha = BuscaLinha(DmQuiroval->DbQuiroval,
                                         QStringLiteral("select DESCRMERC from MERCAD where CDMRC = :CDMRC") +
                                             (soAtivo ? QStringLiteral(" and STATUS = 'A'") : QString()),
                                         {{QStringLiteral("CDMRC"), codigo}});
    if (linha.isEmpty())
        return std::nullopt;
    // A product with a blank description still gives a value, an empty string, so callers must
    // test the optional and not the text to learn whether the code exists.
    return linha.value(QStringLiteral("DESCRMERC")).toString();
}

} // namespace

// The new code is not checked here: the caller must make sure that no product has it, as the
// window does with ConfereProdutoFinal. Nor is there a commit, which stays with the owner of the
// transaction.
bool TrocaCodigoProduto(Transaction& transacao, const QString& antigo, const QString& novo, const QString& usuario)
{
    {
        // The block ends this query's life before the updates start, and the early return comes
        // before the savepoint, so an unknown code leaves nothing to undo.
        Query q(transacao.database(), transacao);
        q.setSql(QStringLiteral("select 1 from MERCAD where CDMRC = :CDMRC"));
        q.setParam(QStringLiteral("CDMRC"), antigo);
        q.open();
        if (q.eof())
            return false;
    }
    Savepoint sp(transacao, QStringLiteral("TROCA_CODIGO_PRODUTO"));
    // A table comes round once for each of its columns. Changing 100 to 200 rewrites MERCAD first
    // where CDMRC is 100, then where CDMRC1 is 100, then where CDMRCPAI is 100, so links between
    // products follow the new code.
    for (const auto& [t, c] : kAcertaCodigoColunas) {
        const QString tabela = QString::fromLatin1(t), coluna = QString::fromLatin1(c);
        // A database of an older version may not have every table yet.
        if (!acertaCodigoColunaExiste(transacao, tabela, coluna))
            continue;
        Query u(transacao.database(), transacao);
        // Table and column names cannot be SQL parameters, so they are joined into the text; they
        // come only from the constant list, while the codes typed by the user go in as parameters.
        u.setSql(QStringLiteral("update ") + tabela + QStringLiteral(" set ") + coluna + QStringLiteral(" = :NOVO where ") + coluna +
                 QStringLiteral(" = :ANTIGO"));
        u.setParam(QStringLiteral("NOVO"), novo);
        u.setParam(QStringLiteral("ANTIGO"), antigo);
        u.execSql();
    }
    // Written before the savepoint is released, so the audit row and the updates stand or fall
    // together.
    GravaUsuarioFez(transacao, AuditoriaAlteracaoCodigoProduto(antigo, novo), usuario);
    sp.release();
    return true;
}

TFrm_AcertaCodigo::TFrm_AcertaCodigo(QWidget* parent)
    : TAcertoProdutos(parent, QStringLiteral("Frm_AcertaCodigo"), QStringLiteral("Alteração do código do produto"), 120)
{
    TFrame21->Btn_Salvar->setText(QStringLiteral("Salvar"));
    // The whole code column, so that any code the lookup offers fits.
    Edt_MercIni = NovoEdit("Edt_MercIni", QStringLiteral("Produto inicial"), 16, 10, 130, 14);
    BtnMercIni = NovoBotao("BtnMercIni", 150, 28);
    LblDsProduto = NovoRotulo("LblDsProduto", 184, 32, 410);
    Edt_MercFinal = NovoEdit("Edt_MercFinal", QStringLiteral("Produto final"), 16, 62, 130, 14);
    LblDsProduto1 = NovoRotulo("LblDsProduto1", 184, 84, 410);
    connect(BtnMercIni, &QPushButton::clicked, this, [this] { BtnMercIniClick(); });
}

TFrm_AcertaCodigo::~TFrm_AcertaCodigo()
{
    // The query belongs to the data module and outlives the window, hence the close; the test
    // covers a data module that is already gone.
    if (DmQuiroval)
        DmQuiroval->Qr_Merc8->close();
    if (Frm_AcertaCodigo == this)
        Frm_AcertaCodigo = nullptr;
}

void TFrm_AcertaCodigo::showEvent(QShowEvent* event)
{
    TAcertoProdutos::showEvent(event);
    move(105, 113);
}

// An empty field passes, so the user can leave it; the save refuses it later. An inactive product
// is treated like a missing one, and false means that the focus went back to the field.
bool TFrm_AcertaCodigo::ConfereProdutoInicial()
{
    const QString codigo = Edt_MercIni->text().trimmed();
    if (codigo.isEmpty()) {
        LblDsProduto->clear();
        return true;
    }
    if (const auto d = acertaCodigoDescricao(codigo, true)) {
        LblDsProduto->setText(*d);
        return true;
    }
    LblDsProduto->clear();
    QApplication::beep();
    AvisoUsuario(QStringLiteral("O produto não foi cadastrado"), QStringLiteral("OK"), QStringLiteral("I"));
    Edt_MercIni->setFocus();
    return false;
}

// True means that the code is free or the field empty. Inactive products count too, because their
// rows still hold the code.
bool TFrm_AcertaCodigo::ConfereProdutoFinal(const QString& mensagem)
{
    const QString codigo = Edt_MercFinal->text().trimmed();
    const auto d = codigo.isEmpty() ? std::optional<QString>() : acertaCodigoDescricao(codigo, false);
    if (!d)
        return true;
    // The description of the product that holds the code stays visible while the message is up and
    // is cleared afterwards.
    LblDsProduto1->setText(*d);
    QApplication::beep();
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    Edt_MercFinal->setFocus();
    LblDsProduto1->clear();
    return false;
}

void TFrm_AcertaCodigo::BtnMercIniClick()
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Merc8;
    // The left join keeps products without a supplier in the list.
    busca.tabela = QStringLiteral("MERCAD left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN");
    busca.campos = QStringLiteral("MERCAD.CDMRC, MERCAD.DESCRMERC, FORNEC.FANTASIAFORNEC, MERCAD.CDMRCFRN");
    // Narrower than the check on the typed code, which asks only for an active product and does
    // not look at VENDASN.
    busca.condicao = QStringLiteral("MERCAD.VENDASN = 'S' and MERCAD.STATUS = 'A'");
    busca.sql = QStringLiteral("select ") + busca.campos + QStringLiteral(" from ") + busca.tabela + QStringLiteral(" where ") + busca.condicao;
    busca.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 117},
                     {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 530},
                     {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor"), 140},
                     {QStringLiteral("CDMRCFRN"), QStringLiteral("Referência"), 140}};
    busca.chave = QStringLiteral("CDMRC");
    busca.descricao = QStringLiteral("DESCRMERC");
    busca.titulo = QStringLiteral("Produtos");
    protegido([&] {
        DmQuiroval->Qr_Merc8->close();
        DmQuiroval->Qr_Merc8->setSql(busca.sql);
        AbreBusca(busca, Edt_MercIni, LblDsProduto);
    });
    Edt_MercIni->setFocus();
}

void TFrm_AcertaCodigo::TFrame21Btn_SalvarClick()
{
    const QString antigo = Edt_MercIni->text().trimmed(), novo = Edt_MercFinal->text().trimmed();
    if (antigo.isEmpty()) {
        AvisoUsuario(QStringLiteral("O campo <produto inicial> não poder ser deixado em branco."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_MercIni->setFocus();
        return;
    }
    if (novo.isEmpty()) {
        AvisoUsuario(QStringLiteral("O campo <produto final> não poder ser deixado em branco."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_MercFinal->setFocus();
        return;
    }
    // Repeated at the save, since the code may have been taken after the field was left. It also
    // refuses an existing product's own code as its new one.
    if (!ConfereProdutoFinal(QStringLiteral("O código do produto final já foi cadastrado")))
        return;
    if (!AvisoUsuario(QStringLiteral("Confirma a troca do código do produto ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // A false result, such as an old code that no product has, keeps both fields as typed. After a
    // success they are emptied and the window stays open for the next change.
    if (!Executa([&] { return TrocaCodigoProduto(DmQuiroval->IBTransactionQuiroval, antigo, novo, Frm_principal->UsuarioAtual()); }))
        return;
    for (QLineEdit* e : {Edt_MercIni, Edt_MercFinal})
        e->clear();
    LblDsProduto->clear();
    LblDsProduto1->clear();
    Edt_MercIni->setFocus();
}

bool TFrm_AcertaCodigo::ConfereAoSair(QLineEdit* edit)
{
    if (edit == Edt_MercIni)
        return ConfereProdutoInicial();
    if (edit == Edt_MercFinal)
        return ConfereProdutoFinal(QStringLiteral("O código do produto já foi cadastrado"));
    return TAcertoProdutos::ConfereAoSair(edit);
}
