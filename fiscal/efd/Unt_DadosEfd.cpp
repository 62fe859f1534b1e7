/*
 * Asks for the store and accountant data that the EFD needs, checks it and writes it to the LOJA
 * row. The constructor builds the fields, loads the city list, then shows the store's row and
 * keeps it as read in lido_. Btn_GravarClick runs its checks before touching the database, stops
 * at the first that fails, and hands the values with lido_ to GravaLinhaCadastro. The dialog ends
 * as Accepted only after the commit succeeds, which tells the EFD window that it may go on.
 */
#include "fiscal/efd/Unt_DadosEfd.h"

#include "core/Documentos.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/GravacaoCadastro.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/VXSystem.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QLineEdit* CampoDadosEfd(QWidget* pai, const char* nome, int tamanho)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(tamanho);
    return e;
}

// A null column gives an empty text. The trim matters for the combos: findData compares the whole
// value, so a stored "A " would not find the entry kept as "A".
QString TextoDaLinha(const Query& q, const char* coluna)
{
    const Field& f = q.fieldByName(QString::fromLatin1(coluna));
    return f.isNull() ? QString() : f.asString().trimmed();
}

} // namespace

TFrm_DadosEfd::TFrm_DadosEfd(const QString& loja, QWidget* parent) : QDialog(parent), loja_(loja)
{
    setObjectName(QStringLiteral("Frm_DadosEfd"));
    setWindowTitle(QStringLiteral("Dados da EFD"));
    auto* corpo = new QVBoxLayout(this);
    auto* aviso = new QLabel(QStringLiteral("O arquivo da EFD precisa destes dados da loja e do seu contabilista. Eles ficam "
                                            "gravados no cadastro da loja."),
                             this);
    aviso->setWordWrap(true);
    corpo->addWidget(aviso);
    auto* campos = new QFormLayout;
    corpo->addLayout(campos);

    Cbx_Perfil = new QComboBox(this);
    Cbx_Perfil->setObjectName(QStringLiteral("Cbx_Perfil"));
    // The blank entry stays at index 0: a missing or unknown stored value falls back to it, and
    // its empty data is what Btn_GravarClick refuses.
    Cbx_Perfil->addItem(QString(), QString());
    for (const char* p : {"A", "B", "C"})
        Cbx_Perfil->addItem(QStringLiteral("Perfil %1").arg(QLatin1String(p)), QString::fromLatin1(p));
    campos->addRow(QStringLiteral("&Perfil da loja"), Cbx_Perfil);
    Cbx_Atividade = new QComboBox(this);
    Cbx_Atividade->setObjectName(QStringLiteral("Cbx_Atividade"));
    Cbx_Atividade->addItem(QString(), QString());
    Cbx_Atividade->addItem(QStringLiteral("0 - Industrial ou equiparado a industrial"), QStringLiteral("0"));
    Cbx_Atividade->addItem(QStringLiteral("1 - Outros"), QStringLiteral("1"));
    campos->addRow(QStringLiteral("A&tividade"), Cbx_Atividade);
    Edt_ContNome = CampoDadosEfd(this, "Edt_ContNome", 40);
    campos->addRow(QStringLiteral("&Nome do contabilista"), Edt_ContNome);
    // Room for the punctuated form, 999.999.999-99, which is 14 characters.
    Edt_ContCpf = CampoDadosEfd(this, "Edt_ContCpf", 14);
    campos->addRow(QStringLiteral("&CPF"), Edt_ContCpf);
    Edt_ContCrc = CampoDadosEfd(this, "Edt_ContCrc", 15);
    campos->addRow(QStringLiteral("C&RC"), Edt_ContCrc);
    Edt_ContCep = CampoDadosEfd(this, "Edt_ContCep", 9);
    // The CEP's mask, as in the other registers: the digits typed from its start fill both parts.
    Edt_ContCep->setInputMask(QStringLiteral("99999-999;_"));
    campos->addRow(QStringLiteral("C&EP"), Edt_ContCep);
    Edt_ContEndereco = CampoDadosEfd(this, "Edt_ContEndereco", 60);
    campos->addRow(QStringLiteral("En&dereço"), Edt_ContEndereco);
    // Nine digits at most, so the toInt in Btn_GravarClick cannot overflow: 999999999 is below
    // 2147483647. The pattern lets the field be empty, which is saved as null.
    Edt_ContNumero = CampoDadosEfd(this, "Edt_ContNumero", 9);
    Edt_ContNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edt_ContNumero));
    campos->addRow(QStringLiteral("Nú&mero"), Edt_ContNumero);
    Cbx_ContCidade = new QComboBox(this);
    Cbx_ContCidade->setObjectName(QStringLiteral("Cbx_ContCidade"));
    Cbx_ContCidade->addItem(QString(), QVariant());
    // Typed, the name completes to the first city it begins, as the clerk types it.
    Cbx_ContCidade->setEditable(true);
    // Enter on an unknown name must not add an entry: it would have no CODCID to save.
    Cbx_ContCidade->setInsertPolicy(QComboBox::NoInsert);
    campos->addRow(QStringLiteral("C&idade"), Cbx_ContCidade);
    Edt_ContEmail = CampoDadosEfd(this, "Edt_ContEmail", 40);
    campos->addRow(QStringLiteral("E-m&ail"), Edt_ContEmail);

    TFrame21 = new TFrame2(this);
    TFrame21->setMinimumHeight(49);
    TFrame21->Btn_Salvar->setText(QStringLiteral("          Gravar"));
    corpo->addWidget(TFrame21);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { Btn_GravarClick(); }); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { reject(); });

    Database& db = DmQuiroval->DbQuiroval;
    // Loaded before the store's row, because CONT_CODCID can only be found among entries already
    // in the combo.
    Query cidades(db);
    // By name and state: many cities share a name.
    cidades.setSql(QStringLiteral("select CODCID, CIDADE, ESTADO from CIDADE order by CIDADE, ESTADO, CODCID"));
    for (cidades.open(); !cidades.eof(); cidades.next()) {
        const QString uf = TextoDaLinha(cidades, "ESTADO");
        // The label is also the key of the save, which finds the city again by this text; the
        // CODCID goes along as the entry's data.
        Cbx_ContCidade->addItem(TextoDaLinha(cidades, "CIDADE") + (uf.isEmpty() ? QString() : QStringLiteral(" - ") + uf),
                                cidades.field(0).asInteger());
    }
    Query q(db);
    // The columns read here are the same ones that Btn_GravarClick writes, so the row kept in
    // lido_ covers each value the save replaces.
    q.setSql(QStringLiteral("select PERFIL, IND_ATIV, CONT_NOME, CONT_CPF, CONT_CRC, CONT_CEP, CONT_ENDERECO, CONT_NUMERO, "
                            "CONT_CODCID, CONT_EMAIL from LOJA where CDLOJA = :CDLOJA"));
    q.setParam(QStringLiteral("CDLOJA"), loja_);
    q.open();
    // Without a row the fields stay blank and lido_ stays unfilled, so the save passes a null
    // pointer in its place.
    if (q.eof())
        return;
    lido_.Guarda(QStringLiteral("LOJA"), {{QStringLiteral("CDLOJA"), loja_}}, q);
    // findData gives -1 for a value outside the list, and max turns it into 0, the blank entry: a
    // stored "D" shows blank and must be chosen again, while a stored "b" selects "B".
    Cbx_Perfil->setCurrentIndex(std::max(0, Cbx_Perfil->findData(TextoDaLinha(q, "PERFIL").toUpper())));
    Cbx_Atividade->setCurrentIndex(std::max(0, Cbx_Atividade->findData(TextoDaLinha(q, "IND_ATIV"))));
    Edt_ContNome->setText(TextoDaLinha(q, "CONT_NOME"));
    Edt_ContCpf->setText(TextoDaLinha(q, "CONT_CPF"));
    Edt_ContCrc->setText(TextoDaLinha(q, "CONT_CRC"));
    Edt_ContCep->setText(TextoDaLinha(q, "CONT_CEP"));
    Edt_ContEndereco->setText(TextoDaLinha(q, "CONT_ENDERECO"));
    Edt_ContNumero->setText(TextoDaLinha(q, "CONT_NUMERO"));
    if (!q.fieldByName(QStringLiteral("CONT_CODCID")).isNull())
        Cbx_ContCidade->setCurrentIndex(std::max(0, Cbx_ContCidade->findData(q.fieldByName(QStringLiteral("CONT_CODCID")).asInteger())));
    Edt_ContEmail->setText(TextoDaLinha(q, "CONT_EMAIL"));
}

void TFrm_DadosEfd::Btn_GravarClick()
{
    // The first field the file cannot go without, named, and the focus on it.
    const auto recusa = [](QWidget* campo, const QString& mensagem) {
        // The throw leaves Btn_GravarClick, so the lines after a call to recusa may take the value
        // as present; the click handler runs it all under protegido.
        campo->setFocus();
        throw ErroDeEntrada(mensagem);
    };
    if (Cbx_Perfil->currentData().toString().isEmpty())
        recusa(Cbx_Perfil, QStringLiteral("Informe o perfil da loja na EFD (A, B ou C)."));
    if (Cbx_Atividade->currentData().toString().isEmpty())
        recusa(Cbx_Atividade, QStringLiteral("Informe a atividade da loja."));
    if (Edt_ContNome->text().trimmed().isEmpty())
        recusa(Edt_ContNome, QStringLiteral("Informe o nome do contabilista."));
    // Its digits, punctuated or not.
    const QString cpf = Edt_ContCpf->text().trimmed();
    // The pattern is tested on the text as typed, so a letter among the digits is refused even if
    // the digits alone would form a valid CPF.
    if (!QRegularExpression(QStringLiteral("^[0-9.\\- ]+$")).match(cpf).hasMatch() || !ValidaCpf(SoDigitos(cpf)))
        recusa(Edt_ContCpf, QStringLiteral("O CPF do contabilista não é válido."));
    if (Edt_ContCrc->text().trimmed().isEmpty())
        recusa(Edt_ContCrc, QStringLiteral("Informe o CRC do contabilista."));
    // With the mask, an untouched field still returns its hyphen, so emptiness is judged on the
    // digits. The CEP is optional, but a partial one is refused: "01310-" has 5 digits.
    const QString cep = SoDigitos(Edt_ContCep->text());
    if (!cep.isEmpty() && cep.size() != 8)
        recusa(Edt_ContCep, QStringLiteral("O CEP do contabilista deve ter 8 dígitos."));
    // The typed text is looked up instead of the current index, which need not follow what was
    // typed; the comparison ignores case. A result of -1 is an unknown city and 0 is the blank
    // entry, so both are refused.
    const int cidade = Cbx_ContCidade->findText(Cbx_ContCidade->currentText().trimmed(), Qt::MatchFixedString);
    if (cidade <= 0)
        recusa(Cbx_ContCidade, QStringLiteral("Informe a cidade do contabilista."));
    const QString email = Edt_ContEmail->text().trimmed();
    if (!QRegularExpression(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$")).match(email).hasMatch())
        recusa(Edt_ContEmail, QStringLiteral("Informe o e-mail do contabilista."));

    Database& db = DmQuiroval->DbQuiroval;
    Transaction& t = db.defaultTransaction();
    try {
        const auto textoOuNulo = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); };
        // Over the row as read, compared under its lock first, as the store's editor writes it.
        GravaLinhaCadastro(t, {QStringLiteral("LOJA"),
                               {QStringLiteral("CDLOJA")},
                               {loja_},
                               false,
                               {{QStringLiteral("PERFIL"), Cbx_Perfil->currentData().toString()},
                                {QStringLiteral("IND_ATIV"), Cbx_Atividade->currentData().toString()},
                                {QStringLiteral("CONT_NOME"), Edt_ContNome->text().trimmed()},
                                {QStringLiteral("CONT_CPF"), Edt_ContCpf->text().trimmed()},
                                {QStringLiteral("CONT_CRC"), Edt_ContCrc->text().trimmed()},
                                {QStringLiteral("CONT_CEP"), cep.isEmpty() ? QVariant() : QVariant(Edt_ContCep->text())},
                                {QStringLiteral("CONT_ENDERECO"), textoOuNulo(Edt_ContEndereco->text())},
                                {QStringLiteral("CONT_NUMERO"),
                                 Edt_ContNumero->text().isEmpty() ? QVariant() : QVariant(Edt_ContNumero->text().toInt())},
                                {QStringLiteral("CONT_CODCID"), Cbx_ContCidade->itemData(cidade)},
                                {QStringLiteral("CONT_EMAIL"), email}},
                               lido_.Guardado() ? &lido_ : nullptr});
    } catch (const std::exception& erro) {
        // After the rollback the dialog stays open with what was typed, so the user can try again.
        DesfazTransacao(t, erro);
        return;
    }
    if (GravaTransacao(t))
        accept();
}
