// The purchase entry filled from the supplier's NF-e file. Posts nothing: the only writes are the
// districts, cities, suppliers and carriers it registers (committed by the supplier form's save);
// the purchase itself waits for the entry's save.
#include "purchases/Unt_DetalhesCabCompras.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/Documentos.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/CamposTitulo.h"
#include "partners/TelaForn.h"
#include "platform/Dialogs.h"
#include "purchases/ImportacaoXmlCompra.h"
#include "purchases/RegrasCompras.h"
#include "registers/FuncBase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <cmath>

namespace {

// Tells the user something and drops the answer, so it can't be used for a choice; the one yes/no
// question of the import calls AvisoUsuario directly with "SN".
void AvisoXmlCompra(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// The callers take an empty map as "no such row". Reading a column from an empty map gives a null
// QVariant, which is why they can chain .value() without testing first.
QVariantMap LinhaXmlCompra(const QString& sql, const QVariantMap& parametros)
{
    return BuscaLinha(DmQuiroval->DbQuiroval, sql, parametros);
}

// Text that is no whole number becomes null instead of 0 or an error: " 42 " gives 42, while ""
// and "12A" give null. CidadeXml depends on that null to skip the search by code.
QVariant InteiroXmlCompra(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// A number of the note; a text that is no number stops the import with its message.
QVariant NumeroXmlCompra(const QString& texto)
{
    // Starts true and is lowered by ValorDaNota for a text that is no number, so a bad value and
    // an absent one can be told apart.
    bool ok = true;
    const std::optional<double> v = ValorDaNota(texto, &ok);
    if (!ok)
        throw ErroDeEntrada(QStringLiteral("O valor \"%1\" da nota não é um número. Verifique...").arg(texto.left(30)));
    // No value with ok still true means the note does not give the field: the result is null, and
    // a column filled from it stays empty instead of showing 0.
    return v ? QVariant(*v) : QVariant();
}

// For places that need a plain number: an absent value counts as 0.0, while a text that is no
// number still throws through NumeroXmlCompra.
double ValorXmlCompra(const QString& texto)
{
    return NumeroXmlCompra(texto).toDouble();
}

// Never returns an invalid date: it throws ErroDeEntrada, which ends in the catch at the foot of
// ImportaXmlNfe. Where a missing date is acceptable, call DataDaNota and test the result, as is
// done for dEmi.
QDate DataXmlCompra(const QString& texto)
{
    const QDate d = DataDaNota(texto);
    if (!d.isValid())
        throw ErroDeEntrada(QStringLiteral("A data \"%1\" da nota não é uma data válida. Verifique...").arg(texto.left(30)));
    return d;
}

// Cuts by position, so it expects the 14 bare characters of a CNPJ: "12345678000195" becomes
// "12.345.678/0001-95". Letters pass through unchanged; an empty text stays empty instead of
// turning into bare punctuation.
QString CnpjMascaradoXmlCompra(const QString& c)
{
    if (c.isEmpty())
        return {};
    return c.mid(0, 2) + u'.' + c.mid(2, 3) + u'.' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u'-' + c.mid(12, 2);
}

// The same by position for the 11 digits of a CPF: "12345678909" becomes "123.456.789-09".
QString CpfMascaradoXmlCompra(const QString& c)
{
    if (c.isEmpty())
        return {};
    return c.mid(0, 3) + u'.' + c.mid(3, 3) + u'.' + c.mid(6, 3) + u'-' + c.mid(9, 2);
}

// An empty codigo means that no such party is registered; the import tests it to decide on a
// registration.
struct ParteXmlCompra {
    QString codigo;
    QString razao;
};

// The party registered under that CNPJ (or, for an issuer without one, CPF).
ParteXmlCompra ParteDoDocumentoXml(const QString& coluna, const QString& documento)
{
    // The column name goes into the SQL text, as a name can't be a parameter, so `coluna` must be
    // a literal of this code ("CGC" or "CPF") and never text of the note. The document itself is
    // bound. If several rows carry it, the lowest CDFRN is taken.
    const QVariantMap l = LinhaXmlCompra(QStringLiteral("select first 1 CDFRN, RAZAO from FORNEC where %1 = :DOC order by CDFRN")
                                             .arg(coluna),
                                         {{QStringLiteral("DOC"), documento.left(18)}});
    if (l.isEmpty())
        return {};
    return {dbvalue::toString(l.value(QStringLiteral("CDFRN"))).trimmed(),
            dbvalue::toString(l.value(QStringLiteral("RAZAO"))).trimmed()};
}

// The three names are pasted into the statement, so they too must be literals of this code; only
// the searched name is bound, as :NOME. With repeated names the lowest key wins, which makes
// repeated calls agree.
QString SqlCodigoXml(const QString& tabela, const QString& chave, const QString& coluna)
{
    return QStringLiteral("select first 1 %1 from %2 where %3 = :NOME order by %1").arg(chave, tabela, coluna);
}

// The code of the row whose `coluna` holds the name; null when there is none.
QVariant CodigoXml(const QString& tabela, const QString& chave, const QString& coluna, const QString& nome)
{
    // A search without a row gives an empty map, and value() on it the null promised above.
    return LinhaXmlCompra(SqlCodigoXml(tabela, chave, coluna), {{QStringLiteral("NOME"), nome}}).value(chave);
}

// The city of the note's municipality code, else of its name; null when there is none. The code
// comes first: many municipalities share a name ("BOM JESUS" in five states).
QVariant CidadeXml(const QVariant& codigoNfe, const QString& nome)
{
    // A note without a usable municipality code goes straight to the name: comparing CODNFE with
    // null would match no row.
    if (!codigoNfe.isNull()) {
        const QVariant porCodigo =
            LinhaXmlCompra(QStringLiteral("select first 1 CODCID from CIDADE where CODNFE = :CODNFE order by CODCID"),
                           {{QStringLiteral("CODNFE"), codigoNfe}})
                .value(QStringLiteral("CODCID"));
        // A code that no city carries yet is not the end: the city may have been registered by
        // name alone, so the search goes on below.
        if (!porCodigo.isNull())
            return porCodigo;
    }
    return LinhaXmlCompra(QStringLiteral("select first 1 CODCID from CIDADE where CIDADE = :CIDADE order by CODCID"),
                          {{QStringLiteral("CIDADE"), nome}})
        .value(QStringLiteral("CODCID"));
}

// The code of the row whose `coluna` holds the name, inserted (with `extras`) when missing.
QVariant CodigoOuCadastraXml(const QString& tabela, const QString& chave, const QString& coluna, const QString& nome,
                             const QVariantMap& extras = {})
{
    // One statement serves both the search before the insert and the reading of the new key after
    // it, so the two can't drift apart.
    const QString sql = SqlCodigoXml(tabela, chave, coluna);
    const QVariantMap porNome{{QStringLiteral("NOME"), nome}};
    QVariantMap l = LinhaXmlCompra(sql, porNome);
    if (!l.isEmpty())
        return l.value(chave);
    QStringList colunas{coluna};
    QStringList valores{QStringLiteral(":NOME")};
    // Each key of `extras` serves as column name and as parameter name. With {CODNFE: x} on CIDADE
    // the statement becomes "insert into CIDADE (CIDADE,CODNFE) values (:NOME,:CODNFE)". The keys
    // must therefore be literals, and none may be called NOME.
    for (auto it = extras.cbegin(); it != extras.cend(); ++it) {
        colunas << it.key();
        valores << QLatin1Char(':') + it.key();
    }
    Query q(DmQuiroval->DbQuiroval);
    q.setSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, colunas.join(u','), valores.join(u',')));
    q.setParam(QStringLiteral("NOME"), nome);
    for (auto it = extras.cbegin(); it != extras.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
    // The insert does not supply the key, so it is read back by the name just written. This works
    // only if the name is stored exactly as passed, which is why callers cut it to length
    // beforehand.
    return LinhaXmlCompra(sql, porNome).value(chave);
}

// The supplier form, filled and saved without being shown; false (the two-line message told)
// when it refused the data or the save failed, and then nothing of the registration stays.
bool CadastraParteXml(QWidget* pai, const std::function<void(TFrm_DetalhesFornec&)>& preenche)
{
    // Stays false until the save has returned, so an exception in the filling counts as a failure
    // just like one in the save.
    bool gravado = false;
    // The global pointer is set for as long as the form lives and cleared after the delete, so
    // that it doesn't dangle.
    auto* f = Frm_DetalhesFornec = new TFrm_DetalhesFornec(pai);
    try {
        preenche(*f);
        // Success is judged only by this call returning without an exception; it gives no result
        // to test.
        f->Btn_SalvarClick();
        gravado = true;
    } catch (const std::exception&) {
        gravado = false;
    }
    delete f;
    Frm_DetalhesFornec = nullptr;
    // The form is already gone here, so the rollback and the message run without it.
    if (!gravado) {
        // The district and city written for it go with the refused party: the entry itself has
        // written nothing yet.
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        AvisoXmlCompra(QStringLiteral("Erro no cadastro automático do Fornecedor\r"
                                      "Saia, cadastre fornecedor manualmente e volte a importação desta XML"));
    }
    return gravado;
}

// What the import would register for a party of the note, each with the register whose right it
// takes; true when the user holds every right needed. Otherwise the import stops naming what is
// missing, and nothing is written.
struct FaltaXmlCompra {
    QString texto;       // "o fornecedor ACME (CNPJ ...)", "o bairro CENTRO"
    const char* entrada; // the register's menu entry
};

bool PodeCadastrarXml(const std::vector<FaltaXmlCompra>& faltas)
{
    // `nomes` takes every missing record and `negados` only the kinds the user may not register;
    // the message needs both.
    QStringList nomes, negados;
    for (const FaltaXmlCompra& f : faltas) {
        nomes << f.texto;
        // The second word of the text is taken as the kind: "o fornecedor ACME (CNPJ ...)" gives
        // "fornecedor". Every `texto` must therefore begin with an article and a one-word noun.
        if (!EntradaMenuLiberada(QLatin1String(f.entrada)))
            negados << f.texto.section(QLatin1Char(' '), 1, 1);
    }
    // Also true for an empty list: with nothing to register no right is needed.
    if (negados.isEmpty())
        return true;
    // Joins as a sentence does: one name stays alone, two give "a e b", three give "a, b e c".
    auto junta = [](const QStringList& l) {
        return l.size() < 2 ? l.join(QString()) : l.mid(0, l.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + l.last();
    };
    // Names everything that is missing, even what the user could register, because one refused
    // right stops the whole registration.
    AvisoXmlCompra(QStringLiteral("Cadastre %1 antes de importar esta XML: o usuário não tem permissão para cadastrar %2.")
                       .arg(junta(nomes), junta(negados)));
    return false;
}

// Both registrations call it before setting a field, so nothing it prepares can overwrite the
// note's data.
void PreparaFormFornecXml(TFrm_DetalhesFornec& f, const QString& caption)
{
    f.setWindowTitle(caption);
    f.PreparaInclusao();
    f.PageControle->setCurrentIndex(0);
    f.LblCodigo->clear();
}

// Decides whether the ICMS values of an item are read at all. For a group outside this list, such
// as ICMSSN101, the item's ICMS columns stay null.
bool GrupoIcmsLido(const QString& nome)
{
    static const QStringList grupos{QStringLiteral("ICMS00"), QStringLiteral("ICMS10"), QStringLiteral("ICMS20"),
                                    QStringLiteral("ICMS40"), QStringLiteral("ICMS60"), QStringLiteral("ICMS70")};
    return grupos.contains(nome);
}

// One line of the orders typed in the header. An item of the note points at its match inside the
// vector, so the vector must not grow once the matching has begun.
struct ItemPedidoXml {
    QString produto;
    QString pedido;
    QString codigoFornecedor;
    QString cor;
    double preco = 0;
};

} // namespace

void TFrm_DetalhesCabCompras::ExtraiDadosXML20()
{
    const QString caminho =
        ui::openFileName(this, QStringLiteral("Arquivo XML"), QString(), QStringLiteral("Arquivo XML (*.xml)"));
    // A cancelled dialog gives an empty path, and the entry stays as it was.
    if (caminho.isEmpty())
        return;
    ImportaXmlNfe(caminho);
}

// Goes from checks that touch nothing, through supplier, identification, carrier and totals, to
// items, instalments and key. True only when the note went through to the end. After a false from
// the later steps, whatever was already filled stays on the form.
bool TFrm_DetalhesCabCompras::ImportaXmlNfe(const QString& caminho)
{
    if (!DmQuiroval)
        return false;
    // Always returns false, so that a refusal can be written as "return paraNota(...)". An empty
    // message clears and focuses the number without a word. The tab is changed before the focus is
    // set, since a field on a hidden page can't show it.
    auto paraNota = [this](const QString& mensagem) {
        if (!mensagem.isEmpty())
            AvisoXmlCompra(mensagem);
        Edt_nota->clear();
        PageControl1->setCurrentWidget(TabDados);
        Edt_nota->setFocus();
        return false;
    };
    QFile arquivo(caminho);
    // Tested before opening, so an oversized file is never read. A missing file has size 0, passes
    // here and gets the message of the failed open.
    if (arquivo.size() > kTamanhoMaximoXmlNfe) {
        AvisoXmlCompra(QStringLiteral("O arquivo XML é grande demais para uma NF-e."));
        return false;
    }
    if (!arquivo.open(QIODevice::ReadOnly)) {
        AvisoXmlCompra(QStringLiteral("Não foi possível ler o arquivo %1.").arg(caminho));
        return false;
    }
    // The read has its own bound, one byte past the limit, so memory stays limited even if the
    // file grew after its size was taken.
    const QByteArray conteudo = arquivo.read(kTamanhoMaximoXmlNfe + 1);
    arquivo.close();
    // Done on the raw bytes, before parsing, so that a consultation file gets its own message and
    // not one about the structure.
    if (XmlEhConsulta(conteudo))
        return paraNota(QStringLiteral("Xml é de Consulta. Não é Danfe de Compra. Verifique..."));
    NoXmlNfe documento;
    try {
        // This parse lies outside the large try below and so needs its own catch.
        documento = LeXmlNfe(conteudo);
    } catch (const ErroDeEntrada& e) {
        AvisoXmlCompra(e.mensagem());
        return false;
    }
    // `inf`, and every node pointer taken from it further down, points into `documento`; that
    // object must neither be reassigned nor go out of scope before the import ends.
    const NoXmlNfe* inf = InfNfeDoXml(documento);
    if (!inf)
        return paraNota(QStringLiteral("Não foi possivel ler o cabeçalho da xml. Verifique..."));
    // Before anything is registered or filled: a note the fields cannot hold is not taken in part.
    if (const QString recusa = RecusaConteudoXmlNfe(documento); !recusa.isEmpty()) {
        AvisoXmlCompra(recusa);
        return false;
    }
    // The access key: the authorisation's, which must be the note's own (its Id), else the Id's; it
    // is the note of the header (its check digit, issuer, model, series and number), or the note
    // is not taken.
    QString chave;
    {
        const QString doId = ChaveDoIdNfe(inf->atributo(QStringLiteral("Id")));
        if (const NoXmlNfe* protocolo = ProtocoloDoXml(documento))
            chave = CaracteresCnpj(protocolo->le(QStringLiteral("infProt/chNFe")));
        // Compared only when both are present; a note with just one of the two keys goes on with
        // that one.
        if (!chave.isEmpty() && !doId.isEmpty() && chave != doId) {
            AvisoXmlCompra(QStringLiteral("A chave de acesso da autorização (%1) não é a da nota (%2). Verifique...").arg(chave, doId));
            return false;
        }
        if (chave.isEmpty())
            chave = doId;
        // A note with neither key is not refused: the check is passed over, and CHV_NFE is not
        // written at the end either.
        if (!chave.isEmpty()) {
            // An empty answer means that the key agrees with the header; otherwise it is the
            // message to show.
            const QString recusa =
                RecusaChaveNfe(chave, {inf->le(QStringLiteral("emit/CNPJ")), inf->le(QStringLiteral("emit/CPF")),
                                       inf->le(QStringLiteral("ide/mod")), inf->le(QStringLiteral("ide/serie")),
                                       inf->le(QStringLiteral("ide/nNF"))});
            if (!recusa.isEmpty()) {
                AvisoXmlCompra(recusa + QStringLiteral(" Verifique..."));
                return false;
            }
        }
    }

    // NumeroXmlCompra and DataXmlCompra throw from deep inside the steps below; this try turns
    // them all into one message and a false. Only ErroDeEntrada is caught, so a database error
    // goes on to the caller.
    try {
        // A note made out to another firm is named before anything of it is taken.
        // A CNPJ may carry letters (kept in upper case); a CPF is digits only.
        const QString destino = inf->le(QStringLiteral("dest/CNPJ")).isEmpty()
                                    ? SoDigitos(inf->le(QStringLiteral("dest/CPF")))
                                    : CaracteresCnpj(inf->le(QStringLiteral("dest/CNPJ")));
        // Reduced by the same function as the note's CNPJ, so that the two are compared in the
        // same form.
        const QString daLoja = CaracteresCnpj(dbvalue::toString(
            LinhaXmlCompra(QStringLiteral("select CGC from LOJA where CDLOJA = :CDLOJA"), {{QStringLiteral("CDLOJA"), Loja()}})
                .value(QStringLiteral("CGC"))));
        // A question and not a refusal: the user may go on. A "no" leaves before any field has
        // been filled.
        if (destino != daLoja
            && !AvisoUsuario(QStringLiteral("Esta nota é destinada ao CNPJ/CPF %1, que não é o CNPJ desta empresa (%2).\r"
                                            "Deseja importá-la assim mesmo ?")
                                 .arg(destino.isEmpty() ? QStringLiteral("(vazio)") : destino,
                                      daLoja.isEmpty() ? QStringLiteral("não informado") : daLoja),
                             QStringLiteral("SN"), QStringLiteral("P")))
            return false;

        LblXml->setText(QStringLiteral("Xml: ") + caminho);

        // ------------------------------------------------ the supplier
        if (const NoXmlNfe* emitente = inf->filho(QStringLiteral("emit"))) {
            const QString cnpj = CaracteresCnpj(emitente->le(QStringLiteral("CNPJ")));
            const QString cpf = emitente->le(QStringLiteral("CPF")).trimmed();
            // Never looked up by an empty document: that would take any supplier without one.
            if (cnpj.isEmpty() && cpf.isEmpty()) {
                AvisoXmlCompra(QStringLiteral("O emitente da nota não tem CNPJ nem CPF. Verifique..."));
                Edt_Fornec->setFocus();
                return false;
            }
            // The CNPJ wins when the issuer has both. Column and document are chosen together and
            // used again after the registration, so the second search finds the same party.
            const QString coluna = cnpj.isEmpty() ? QStringLiteral("CPF") : QStringLiteral("CGC");
            const QString documento = cnpj.isEmpty() ? cpf : cnpj;
            ParteXmlCompra parte = ParteDoDocumentoXml(coluna, documento);
            if (parte.codigo.isEmpty()) {
                const QString nome = emitente->le(QStringLiteral("xNome"));
                // Shown before the rights are checked, so the user can see who the issuer is even
                // if the registration is refused.
                LblFornecedor1->setText(nome);
                const NoXmlNfe* e = emitente->filho(QStringLiteral("enderEmit"));
                // An empty node takes the place of a missing address, so every read below gives an
                // empty text without a null test. It must outlive the reference `end`, which the
                // lambda uses.
                const NoXmlNfe vazio;
                const NoXmlNfe& end = e ? *e : vazio;
                // Brought to capitals and cut once, here, because the same text is searched,
                // inserted and read back: a 35-letter name searched whole would never equal the 30
                // letters stored.
                const QString bairroNome = end.le(QStringLiteral("xBairro")).toUpper().left(30);
                const QString municipio = end.le(QStringLiteral("cMun"));
                const QString cidadeNome = end.le(QStringLiteral("xMun")).left(60);
                const QVariant codigoNfe = InteiroXmlCompra(municipio);
                const bool comCidade = !cidadeNome.isEmpty() || !municipio.isEmpty();
                // First only a list of what would be written is made. The searches for district
                // and city change nothing, so a missing right stops the import before the first
                // insert.
                std::vector<FaltaXmlCompra> faltas{
                    {QStringLiteral("o fornecedor %1 (%2 %3)").arg(nome, cnpj.isEmpty() ? QStringLiteral("CPF") : QStringLiteral("CNPJ"),
                                                                   documento),
                     "FornecedoresProdutos"}};
                if (!bairroNome.isEmpty() &&
                    CodigoXml(QStringLiteral("BAIRRO"), QStringLiteral("CODBAI"), QStringLiteral("BAIRRO"), bairroNome).isNull())
                    faltas.push_back({QStringLiteral("o bairro ") + bairroNome, "Bairros"});
                if (comCidade && CidadeXml(codigoNfe, cidadeNome).isNull())
                    faltas.push_back({QStringLiteral("a cidade ") + cidadeNome, "Cidades"});
                if (!PodeCadastrarXml(faltas)) {
                    Edt_Fornec->setFocus();
                    return false;
                }
                const QVariant bairro =
                    bairroNome.isEmpty() ? QVariant()
                                         : CodigoOuCadastraXml(QStringLiteral("BAIRRO"), QStringLiteral("CODBAI"),
                                                               QStringLiteral("BAIRRO"), bairroNome);
                QVariant cidade;
                if (comCidade) {
                    // The city is searched by code first, as in the check above, so a city known
                    // under another spelling is used and not registered twice.
                    cidade = CidadeXml(codigoNfe, cidadeNome);
                    // The code goes in with the name, so the next note from that city finds it by
                    // CODNFE.
                    if (cidade.isNull())
                        cidade = CodigoOuCadastraXml(QStringLiteral("CIDADE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"),
                                                     cidadeNome, {{QStringLiteral("CODNFE"), codigoNfe}});
                }
                // The trade name is optional in the note; the legal name fills in for it.
                const QString fantasia = emitente->le(QStringLiteral("xFant")).isEmpty() ? nome : emitente->le(QStringLiteral("xFant"));
                const QString cep = end.le(QStringLiteral("CEP"));
                // Captures by reference, which holds because CadastraParteXml runs the function
                // before it returns and doesn't keep it.
                const bool ok = CadastraParteXml(this, [&](TFrm_DetalhesFornec& f) {
                    PreparaFormFornecXml(f, QStringLiteral("Inclusão de fornecedor"));
                    f.Edt_fantasia->setText(fantasia.left(60));
                    f.Edt_Razao->setText(nome.left(60));
                    f.edt_Telef->setText(end.le(QStringLiteral("fone")).left(20));
                    f.Edt_End->setText(end.le(QStringLiteral("xLgr")).left(40));
                    f.edt_numero->setText(end.le(QStringLiteral("nro")).left(10));
                    f.edt_complemento->setText(end.le(QStringLiteral("xCpl")).left(20));
                    // District and city go in as their codes, not their names, so both rows must
                    // exist before the form is filled.
                    f.edt_Bairro->setText(dbvalue::toString(bairro));
                    f.Edt_Cidade->setText(dbvalue::toString(cidade));
                    f.Edt_Estado->setText(end.le(QStringLiteral("UF")).left(2));
                    // "12345678" becomes "12345-678"; an empty one stays empty, without a lone
                    // hyphen.
                    f.Edt_Cep->setText(cep.isEmpty() ? QString() : cep.mid(0, 5) + u'-' + cep.mid(5, 3));
                    f.Edt_InscEst->setText(emitente->le(QStringLiteral("IE")).left(20));
                    if (cnpj.isEmpty())
                        f.Edt_Cpf->setText(CpfMascaradoXmlCompra(cpf));
                    else
                        f.Edt_Cgc->setText(CnpjMascaradoXmlCompra(cnpj));
                });
                if (!ok)
                    return false;
                // Read again because the code exists only after the save, and the name shown
                // should be the stored one, cut to 60.
                parte = ParteDoDocumentoXml(coluna, documento);
                AvisoXmlCompra(QStringLiteral("CNPJ do fornecedor não encontrado. Cadastro realizado"));
            }
            MostraNoCabecalho("CDFRN", parte.codigo);
            LblFornecedor1->setText(parte.razao);
        }
        // Tests the field and not `parte`, so it also covers a note without an issuer group: with
        // no supplier in the field the import stops, while one already there is kept.
        if (Edt_Fornec->text().trimmed().isEmpty()) {
            AvisoXmlCompra(QStringLiteral("Fornecedor não encontrado. Verifique..."));
            Edt_Fornec->clear();
            Edt_Fornec->setFocus();
            return false;
        }

        // ------------------------------------------------ identification
        const NoXmlNfe* ide = inf->filho(QStringLiteral("ide"));
        if (!ide)
            return false;
        // Written and then read back from the field, so the test below and the search for a
        // repeated document use the number as the entry holds it.
        MostraNoCabecalho("NDOCUM", ide->le(QStringLiteral("nNF")));
        if (Edt_nota->text().trimmed().isEmpty())
            return paraNota(QString());
        // Needs the supplier's code, hence its place after the supplier step. The pair of supplier
        // and number decides; model and series are not compared.
        if (!LinhaXmlCompra(QStringLiteral("select first 1 NDOCUM from CABCOMPRAS where CDFRN = :CDFRN and NDOCUM = :NDOCUM"),
                            {{QStringLiteral("CDFRN"), InteiroXmlCompra(Edt_Fornec->text())},
                             {QStringLiteral("NDOCUM"), Edt_nota->text().trimmed()}})
                 .isEmpty())
            return paraNota(QStringLiteral("Este documento já foi cadastrado para este fornecedor."));
        MostraNoCabecalho("MODELO", ide->le(QStringLiteral("mod")));
        MostraNoCabecalho("SERIE", ide->le(QStringLiteral("serie")));
        // Older layouts give the date in dEmi, later ones date and time in dhEmi. The first is
        // allowed to be missing; only the second throws, when neither gives a date.
        QDate emissao = DataDaNota(ide->le(QStringLiteral("dEmi")));
        if (!emissao.isValid())
            emissao = DataXmlCompra(ide->le(QStringLiteral("dhEmi")));
        MostraNoCabecalho("DTEMISSAO", emissao);
        DataGeracao = emissao;
        // Lowered after the field is written, since this date comes from the note and was not
        // changed by the user.
        EmissaoAlterada = false;

        // ------------------------------------------------ the carrier
        const QString cnpjTransp = CaracteresCnpj(inf->le(QStringLiteral("transp/transporta/CNPJ")));
        // The carrier is optional: without a CNPJ the whole step is skipped and the header's
        // carrier is left alone.
        if (!cnpjTransp.isEmpty()) {
            // Safe to dereference: a CNPJ was just read beneath this very path, so the node
            // exists.
            const NoXmlNfe& t = *inf->no(QStringLiteral("transp/transporta"));
            ParteXmlCompra parte = ParteDoDocumentoXml(QStringLiteral("CGC"), cnpjTransp);
            if (parte.codigo.isEmpty()) {
                const QString nome = t.le(QStringLiteral("xNome")).left(60);
                LblNome->setText(nome);
                // The carrier's group has no municipality code, so its city is searched and
                // registered by name alone.
                const QString cidadeNome = t.le(QStringLiteral("xMun")).toUpper().left(60);
                std::vector<FaltaXmlCompra> faltas{
                    {QStringLiteral("o transportador %1 (CNPJ %2)").arg(nome, cnpjTransp), "Transportadoras"}};
                // The same order as for the supplier: list what is missing, check the rights, and
                // only then write.
                if (!cidadeNome.isEmpty() &&
                    CodigoXml(QStringLiteral("CIDADE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), cidadeNome).isNull())
                    faltas.push_back({QStringLiteral("a cidade ") + cidadeNome, "Cidades"});
                if (!PodeCadastrarXml(faltas)) {
                    Edt_Transportador->setFocus();
                    return false;
                }
                const QVariant cidade =
                    cidadeNome.isEmpty() ? QVariant()
                                         : CodigoOuCadastraXml(QStringLiteral("CIDADE"), QStringLiteral("CODCID"),
                                                               QStringLiteral("CIDADE"), cidadeNome);
                const bool ok = CadastraParteXml(this, [&](TFrm_DetalhesFornec& f) {
                    PreparaFormFornecXml(f, QStringLiteral("Inclusão de transportador"));
                    f.Rg_Tipo->setItemIndex(2);
                    f.Edt_fantasia->setText(nome);
                    f.Edt_Razao->setText(nome);
                    for (QLineEdit* e : {f.edt_Telef, f.edt_numero, f.edt_complemento, f.Edt_Cep, f.Edt_InscEst})
                        e->clear();
                    f.Edt_End->setText(t.le(QStringLiteral("xEnder")).left(40));
                    f.Edt_Cidade->setText(dbvalue::toString(cidade));
                    f.Edt_Estado->setText(t.le(QStringLiteral("UF")).left(2));
                    f.Edt_Cgc->setText(CnpjMascaradoXmlCompra(cnpjTransp));
                });
                if (!ok)
                    return false;
                // As with the supplier, the new code and stored name come from a second search.
                parte = ParteDoDocumentoXml(QStringLiteral("CGC"), cnpjTransp);
                AvisoXmlCompra(QStringLiteral("CNPJ do transportador não encontrado. Cadastro realizado"));
            }
            MostraNoCabecalho("CDFRNFRETE", parte.codigo);
            LblNome->setText(parte.razao);
            if (Edt_Transportador->text().trimmed().isEmpty()) {
                AvisoXmlCompra(QStringLiteral("Transportador não encontrado. Verifique..."));
                Edt_Transportador->clear();
                Edt_Transportador->setFocus();
                return false;
            }
        }

        // ------------------------------------------------ totals
        // Each header column of the note's totals.
        const struct {
            // Pairs a header column with a tag below total/ICMSTot: {"FRETE", "vFrete"} puts
            // total/ICMSTot/vFrete in FRETE. A tag the note lacks is written as 0.
            const char* coluna;
            const char* caminho;
        } totais[] = {{"BASEICMS", "vBC"},    {"ICMS", "vICMS"},       {"BASESUBST", "vBCST"},
                      {"VALORSUBST", "vST"},  {"SUBTOTALNF", "vProd"}, {"FRETE", "vFrete"},
                      {"VALSEGURO", "vSeg"},  {"DESCONTO", "vDesc"},   {"IPI", "vIPI"},
                      {"VLPIS", "vPIS"},      {"VLCOFINS", "vCOFINS"}, {"OUTRASDESP", "vOutro"}};
        // The other expenses are part of the note's total: left out, the stored total would fall
        // short of vNF while the duplicates hold it whole.
        for (const auto& c : totais)
            MostraNoCabecalho(c.coluna, ValorXmlCompra(inf->le(QStringLiteral("total/ICMSTot/") + QLatin1String(c.caminho))));
        // The note's own products total, not the items' sum.
        TotalProposto = false;
        // Lowered together with TotalProposto, before Totaliza runs on the items, since the
        // header's ICMS and IPI were also just taken from the note.
        IcmsProposto = false;
        IpiProposto = false;
        LblTotalNota->clear();

        // ------------------------------------------------ items, matched to the typed orders
        std::vector<ItemPedidoXml> doPedido;
        {
            // The first order is always in the list, even as null when its field is empty:
            // "NPEDIDO = null" matches nothing in SQL, so it merely adds no lines.
            QVariantList pedidos{InteiroXmlCompra(Edt_Pedido->text())};
            for (QLineEdit* e : {edt_Pedido2, edt_Pedido3})
                if (!e->text().trimmed().isEmpty())
                    pedidos << InteiroXmlCompra(e->text());
            // Read in the orders' order and each order's line order: of two matching lines, the
            // later one is taken.
            for (const QVariant& pedido : pedidos) {
                Query q(DmQuiroval->DbQuiroval);
                q.setSql(QStringLiteral("select CDMRC, NPEDIDO, CDMRCFRN, COR, PRUNIT from MERCPEDFORNEC "
                                        "where NPEDIDO = :NPEDIDO order by SEQUENCIA"));
                q.setParam(QStringLiteral("NPEDIDO"), pedido);
                for (q.open(); !q.eof(); q.next())
                    doPedido.push_back({q.fieldByName(QStringLiteral("CDMRC")).asString().trimmed(),
                                        q.fieldByName(QStringLiteral("NPEDIDO")).asString().trimmed(),
                                        q.fieldByName(QStringLiteral("CDMRCFRN")).asString(),
                                        q.fieldByName(QStringLiteral("COR")).asString(),
                                        q.fieldByName(QStringLiteral("PRUNIT")).asFloat()});
            }
        }
        // Fetched once, before the loop, since every item is compared with every order line.
        const QList<PrefixoCodigoFornecedor> regras = PrefixosCodigoFornecedor();
        MemTable& itens = *ClientDataSetProdutos;
        // The columns must exist before the table can be emptied; the rows of an earlier import or
        // of typed items are then replaced, not added to.
        if (!itens.active())
            DefineTabelaProdutosCompra(itens);
        itens.emptyTable();
        // Declared outside the block because the next item number is worked out from it after the
        // loop.
        int numero = 0;
        {
            // Keeps bound controls from following every appended row; the block ends after
            // first(), so they come back on the first item.
            DataSet::ControlsDisabled parado(itens);
            for (const NoXmlNfe* det : inf->todos(QStringLiteral("det"))) {
                const QString descricaoNota = det->le(QStringLiteral("prod/xProd"));
                // The first item without a description ends the reading; those after it are not
                // looked at.
                if (descricaoNota.isEmpty())
                    break;
                const QString codigoNota = det->le(QStringLiteral("prod/cProd")).toUpper();
                const bool comCodigo = !codigoNota.isEmpty();
                // For an item without a product code this gives empty text for every tag, so its
                // quantity, price and values stay null, while description and barcode are still
                // read directly from `det`.
                auto prod = [&](const char* c) { return comCodigo ? det->le(QStringLiteral("prod/") + QLatin1String(c)) : QString(); };
                const ItemPedidoXml* casado = nullptr;
                // Has no break on purpose: a later match replaces an earlier one, which is the
                // rule stated where the orders are read.
                for (const ItemPedidoXml& p : doPedido)
                    if (CodigoDoPedidoConfere(codigoNota, p.codigoFornecedor, regras))
                        casado = &p;
                const QString produto = casado ? casado->produto.toUpper() : QString();
                const QVariantMap mercad =
                    produto.isEmpty() ? QVariantMap()
                                      : LinhaXmlCompra(QStringLiteral("select PRVENDA1, DESCRMERC from MERCAD where CDMRC = :CDMRC"),
                                                       {{QStringLiteral("CDMRC"), produto}});
                QString descricao = dbvalue::toString(mercad.value(QStringLiteral("DESCRMERC")));
                // A one-digit code is a catch-all product: the note says what it is.
                if (produto.size() == 1 && produto[0].isDigit())
                    descricao.clear();
                // Reached for an unmatched item, a product without a description and the catch-all
                // codes alike.
                if (descricao.isEmpty())
                    descricao = descricaoNota;
                const QVariant preco = comCodigo ? NumeroXmlCompra(prod("vUnCom")) : QVariant();
                const double precoPedido = casado ? casado->preco : 0.0;

                const NoXmlNfe* imposto = det->filho(QStringLiteral("imposto"));
                const NoXmlNfe* icms = imposto ? imposto->filho(QStringLiteral("ICMS")) : nullptr;
                // The ICMS element holds one child, named after the kind of taxation (ICMS00,
                // ICMS10 and so on), so the first child is the group.
                const NoXmlNfe* grupo = icms && !icms->filhos.empty() ? &icms->filhos.front() : nullptr;
                if (grupo && !GrupoIcmsLido(grupo->nome))
                    grupo = nullptr;
                // Null, not 0, when the group is missing or not read: the column then shows that
                // nothing was taken.
                auto doGrupo = [&](const char* c) {
                    return grupo && comCodigo ? NumeroXmlCompra(grupo->le(QLatin1String(c))) : QVariant();
                };
                // Unlike the ICMS values, an absent IPI is stored as 0.0, both amount and rate.
                auto ipi = [&](const char* c) {
                    const QVariant v = comCodigo && imposto ? NumeroXmlCompra(imposto->le(QStringLiteral("IPI/IPITrib/") + QLatin1String(c)))
                                                            : QVariant();
                    return v.isNull() ? QVariant(0.0) : v;
                };

                itens.append();
                auto campo = [&itens](const char* c) -> Field& { return itens.fieldByName(QLatin1String(c)); };
                campo("ITEM") = ++numero;
                // A matched item takes the code as the order writes it, which may differ from the
                // note's by a prefix; an unmatched one keeps the note's.
                campo("CDMRCFRN") = (casado ? casado->codigoFornecedor.toUpper() : codigoNota).left(20);
                campo("CDMRC") = produto.left(14);
                campo("nPedido") = casado ? casado->pedido.left(10) : QString();
                campo("COR") = casado ? casado->cor.left(10) : QString();
                campo("PrUnitPed") = precoPedido;
                // Compares the note's price with the order's; an absent price counts as 0, and so
                // does the order price of an unmatched item.
                campo("PrUnitPedDif") = PrecoDifereDoPedido(preco.toDouble(), precoPedido);
                campo("PRVENDA") = mercad.value(QStringLiteral("PRVENDA1"));
                campo("DESCRMERC") = descricao.left(50);
                campo("CODBARRAS") = det->le(QStringLiteral("prod/cEAN")).left(14);
                campo("NCM") = prod("NCM").left(8);
                // An entry: the supplier's exit CFOP becomes the entry of the same operation.
                campo("CFOP") = CfopEntradaCompra(prod("CFOP")).left(8);
                campo("CDFRN") = InteiroXmlCompra(Edt_Fornec->text());
                campo("NDOCUM") = Edt_nota->text().trimmed();
                campo("CDLOJA") = Loja();
                campo("QUANTFAT") = comCodigo ? NumeroXmlCompra(prod("qCom")) : QVariant();
                campo("PRUNIT") = preco;
                campo("PERCICMS") = doGrupo("pICMS");
                campo("pICMSST") = doGrupo("pICMSST");
                campo("vICMSST") = doGrupo("vICMSST");
                // The note's own values of the item, declared as they are in the fiscal file: a
                // value rebuilt from the price kept with four decimals would fall off the note's.
                campo("VLITEM") = comCodigo ? NumeroXmlCompra(prod("vProd")) : QVariant();
                // The item's discount as the note gives it (already in the note's vDesc); an item
                // without one has none.
                campo("VLDESC") = comCodigo ? NumeroXmlCompra(prod("vDesc")) : QVariant();
                campo("BASEICMS") = doGrupo("vBC");
                campo("VALORICMS") = doGrupo("vICMS");
                campo("BASEICMSST") = doGrupo("vBCST");
                campo("IPI") = ipi("vIPI");
                campo("PERCIPI") = ipi("pIPI");
                // These start at zero because the item's own discount is in VLDESC and the note's
                // freight is in the header.
                for (const char* zero : {"DESCONTO", "DESCONTORATEIO", "FRETEUNIT", "FRETE"})
                    campo(zero) = 0.0;
                campo("MUDA") = QStringLiteral("S");
                campo("MUDAFORN") = QStringLiteral("N");
                campo("MUDAVENDA") = QStringLiteral("N");
                itens.post();
                // Kept at once: a later row that stops the import leaves the counter past this one.
                ProximoItem = numero + 1;
                ItensDaNota = true;
                // Each item with a CFOP overwrites the header's, so the last one stays: items
                // giving 1102 and then 1403 leave 1403.
                if (!prod("CFOP").isEmpty())
                    MostraNoCabecalho("CFOP", CfopEntradaCompra(prod("CFOP")));
            }
            itens.first();
        }
        // Repeated for a note from which no item was read: the counter then starts again at 1.
        ItensDaNota = true;
        ProximoItem = numero + 1;
        // Runs once, after all rows are posted and the flags above are settled.
        Totaliza();

        // ------------------------------------------------ duplicates as instalments
        MemTable& parcelas = *ClientDataSetParcelas;
        if (!parcelas.active())
            DefineTabelaParcelasCompra(parcelas);
        parcelas.emptyTable();
        // Stays false while the duplicates are read, so an error halfway can't leave a partial
        // list marked as confirmed.
        ParcelasConfirmadas = false;
        const NoXmlNfe* cobr = inf->filho(QStringLiteral("cobr"));
        if (cobr) {
            int n = 0;
            DataSet::ControlsDisabled parado(parcelas);
            for (const NoXmlNfe* dup : cobr->todos(QStringLiteral("dup"))) {
                const QString numeroDup = dup->le(QStringLiteral("nDup"));
                // As with the items, the first duplicate without a number ends the reading.
                if (numeroDup.isEmpty())
                    break;
                const QDate vencimento = DataXmlCompra(dup->le(QStringLiteral("dVenc")));
                const QString textoValor = dup->le(QStringLiteral("vDup")).trimmed();
                // Called only for its exception, so a text that is no number gets the usual
                // message; the double is dropped because the amount itself is kept as a Decimal.
                ValorXmlCompra(textoValor);
                std::optional<Decimal> valor = Decimal::parse(textoValor.isEmpty() ? QStringLiteral("0") : textoValor);
                if (valor)
                    valor = valor->rescaled(2);
                // Without a value after the parsing and the rounding to cents, the amount can't be
                // held, and the import stops instead of storing another one.
                if (!valor)
                    throw ErroDeEntrada(QStringLiteral("O valor \"%1\" da duplicata %2 não cabe num valor em reais. Verifique...")
                                            .arg(textoValor.left(30), numeroDup));
                // The supplier's duplicates are the supplier's payables: none goes to the carrier.
                InsereParcela(++n, vencimento, *valor, QString(), QVariant());
                // Writes on the row that InsereParcela has just left current, so nothing may move
                // the table between the two.
                parcelas.edit();
                parcelas.fieldByName(QStringLiteral("NDOCUM")) = numeroDup.left(10);
                parcelas.post();
                // The header has twelve term fields; a thirteenth duplicate is kept only as an
                // instalment. Issued on 10 March and due on 9 April gives a term of 30 days.
                if (n <= 12) {
                    MostraNoCabecalho(QStringLiteral("PRAZO%1").arg(n).toLatin1().constData(),
                                      std::abs(emissao.daysTo(vencimento)));
                    // Copied from the field and not from the number, so a later comparison with
                    // the field sees the same text.
                    PrazosAtuais[n - 1] = Edt_Prazo[n - 1]->text();
                }
            }
            // The note's duplicates are the terms: those an order loaded beyond them go.
            for (int i = n; i < 12; ++i) {
                // With three duplicates this clears indexes 3 to 11, the fourth to twelfth terms;
                // with twelve or more the loop does nothing.
                Edt_Prazo[i]->clear();
                PrazosAtuais[i].clear();
            }
            parcelas.first();
        }

        // ------------------------------------------------ the access key
        // A purchase without it cannot be declared in the fiscal file.
        if (!chave.isEmpty())
            MostraNoCabecalho("CHV_NFE", chave);

        // A note without a billing group is imported too, but its instalments are left empty and
        // unconfirmed, and the terms already in the header stay.
        if (!cobr)
            return true;
        // Taken only after all terms are set: the confirmed copy must equal the current terms, or
        // the confirmation would not match the instalments.
        PrazosConfirmados = PrazosAtuais;
        PrazosAlterados = false;
        ParcelasConfirmadas = true;
        Salvar->show();
        return true;
    } catch (const ErroDeEntrada& e) {
        // Reached by any bad number or date of the note. The fields and rows filled before it are
        // not undone here, nor is a supplier or carrier already saved.
        AvisoXmlCompra(e.mensagem());
        return false;
    }
}
