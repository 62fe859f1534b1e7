/*
 * Prints mailing labels, three across, for clients with STATUS 'A' that match optional filters.
 * The filter fields become SQL with named parameters, and each client found becomes four lines of
 * text. The list handler applies the user's representative restriction, packs up to three clients
 * into each row of the in-memory table Linhas, and previews a report whose detail band prints one
 * such row at a time. Codes are looked up when the window first shows and when the user leaves a
 * code field. The report layout is built once, at the first listing that finds clients.
 */
#include "stock/Unt_RelEtiq.h"

#include "core/ClientesRepresentante.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "core/MontaTela.h"
#include "registers/DetalhesFun.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

// Each filled filter adds a condition and its parameter together, so the SQL and the map always
// agree. The map must exist and is added to, not cleared. The text has a single " order by ", at
// its end, and the list handler relies on that to split it.
QString SqlEtiquetasClientes(const FiltroEtiquetasClientes& f, QVariantMap* parametros)
{
    QString sql = QStringLiteral(
        "select CLIENTES.NOME, CLIENTES.LOGRADOURO, CLIENTES.ENDRES, CLIENTES.NUMERO, CLIENTES.COMPLEMENTO, "
        "BAIRRO.BAIRRO, CIDADE.CIDADE, CLIENTES.ESTRES, CLIENTES.CEPRES from CLIENTES "
        "left join BAIRRO on CLIENTES.BAIRES = BAIRRO.CODBAI left join CIDADE on CLIENTES.CIDRES = CIDADE.CODCID "
        "left join ESTADO on CLIENTES.ESTRES = ESTADO.CDEST where CLIENTES.CDCLIE > 0 and CLIENTES.STATUS = 'A'");
    // Column and parameter names come from literals in this function; what the user typed is only
    // ever bound as a value.
    auto igual = [&](const QString& valor, const char* coluna, const char* parametro) {
        if (valor.isEmpty())
            return;
        sql += QStringLiteral(" and CLIENTES.") + QLatin1String(coluna) + QStringLiteral(" = :") + QLatin1String(parametro);
        parametros->insert(QString::fromLatin1(parametro), valor);
    };
    igual(f.veiculo, "VEICULO", "VEICULO");
    igual(f.placa, "PLACA", "PLACA");
    // The flag marks the columns compared as numbers; the others are compared as text.
    const struct { const FiltroEtiquetasClientes::Faixa* faixa; const char* coluna; bool numero; } faixas[] = {
        {&f.estado, "ESTRES", false}, {&f.cidade, "CIDRES", true}, {&f.bairro, "BAIRES", true},
        {&f.cliente, "NOME", false}, {&f.representante, "CDCOM", false}};
    for (const auto& c : faixas) {
        // The starting value decides: when it is blank the range adds no condition, whatever the
        // final value holds.
        if (c.faixa->de.isEmpty())
            continue;
        const QString coluna = QString::fromLatin1(c.coluna);
        auto valor = [&](const QString& v) { return c.numero ? QVariant(v.toLongLong()) : QVariant(v); };
        // A starting value alone means equality: city 10 gives CIDRES = :CIDRES. With 10 and 20 it
        // becomes between :CIDRES1 and :CIDRES2, both ends included. For names the comparison is
        // textual, so a range from A to B leaves out BRUNO, which sorts after B.
        if (c.faixa->ate.isEmpty()) {
            sql += QStringLiteral(" and CLIENTES.") + coluna + QStringLiteral(" = :") + coluna;
            parametros->insert(coluna, valor(c.faixa->de));
        } else {
            sql += QStringLiteral(" and CLIENTES.") + coluna + QStringLiteral(" between :") + coluna
                   + QStringLiteral("1 and :") + coluna + QStringLiteral("2");
            parametros->insert(coluna + QStringLiteral("1"), valor(c.faixa->de));
            parametros->insert(coluna + QStringLiteral("2"), valor(c.faixa->ate));
        }
    }
    return sql + QStringLiteral(" order by CLIENTES.NOME");
}

// Returns exactly four lines, in the order of the fields L1_1 to L1_4 and their neighbours. A
// column absent from the map gives empty text. The postal code is cut after five digits: 12345678
// prints as 12345-678.
QStringList LinhasEtiquetaCliente(const QVariantMap& c)
{
    auto t = [&c](const char* coluna) { return c.value(QString::fromLatin1(coluna)).toString().trimmed(); };
    const QString cep = t("CEPRES");
    return {t("NOME"),
            QStringList{t("LOGRADOURO"), t("ENDRES"), t("NUMERO"), t("COMPLEMENTO")}.join(QLatin1Char(' ')),
            t("BAIRRO") + QStringLiteral(" - ") + t("CIDADE"),
            t("ESTRES") + QStringLiteral(" - CEP: ") + cep.left(5) + QLatin1Char('-') + cep.mid(5, 3)};
}

namespace {

// Ties a code field to its name label, its lookup and its message. Member pointers let one
// constant table serve whichever window is open. Each lookup takes the code as :C and returns the
// name in its first column.
struct CampoCodigoEtiq {
    QLineEdit* TFrm_RelEtiq::*edit;
    QLabel* TFrm_RelEtiq::*rotulo;
    const char* sql;
    const char* mensagem;
};

// The order here is the order of checking, and the first unknown code stops the check. The client
// fields are absent because they hold names, not codes.
const CampoCodigoEtiq kCodigosEtiq[] = {
    {&TFrm_RelEtiq::Edt_EstEntr, &TFrm_RelEtiq::LblUfOutros1, "select DESCREST from ESTADO where CDEST = :C",
     "O código do estado não foi encontrado."},
    {&TFrm_RelEtiq::Edt_EstCob, &TFrm_RelEtiq::LblUfOutros2, "select DESCREST from ESTADO where CDEST = :C",
     "A sigla do estado não foi encontrada."},
    {&TFrm_RelEtiq::Edt_baiEntr, &TFrm_RelEtiq::LblBaiOutros1, "select BAIRRO from BAIRRO where CODBAI = :C",
     "O código do bairro não foi encontrado."},
    {&TFrm_RelEtiq::Edt_BaiCob, &TFrm_RelEtiq::LblBaiOutros2, "select BAIRRO from BAIRRO where CODBAI = :C",
     "o código do bairro não foi encontrado."},
    {&TFrm_RelEtiq::Edt_CidEntr, &TFrm_RelEtiq::LblCidadeOutros1, "select CIDADE from CIDADE where CODCID = :C",
     "O código da cidade não foi encontrado."},
    {&TFrm_RelEtiq::Edt_CidCob, &TFrm_RelEtiq::LblCidadeOutros2, "select CIDADE from CIDADE where CODCID = :C",
     "O código da cidade não foi encontrado."},
    {&TFrm_RelEtiq::Edt_CdCom, &TFrm_RelEtiq::LblComissionado1, "select NOMECOMIS from COMIS where CDCOM = :C",
     "O código do representante não foi encontrado."},
    {&TFrm_RelEtiq::Edt_CdCom2, &TFrm_RelEtiq::LblComissionado2, "select NOMECOMIS from COMIS where CDCOM = :C",
     "O código do representante não foi encontrado."},
};

// Decides by object name how a code is bound: state and representative codes are text, the city
// and district codes numbers. The prefix Edt_CdCom also covers Edt_CdCom2, and renaming a field
// can change the type bound for it.
bool CodigoNumericoEtiq(const QLineEdit* edit)
{
    return !edit->objectName().startsWith(QLatin1String("Edt_Est")) && !edit->objectName().startsWith(QLatin1String("Edt_CdCom"));
}

} // namespace

TFrm_RelEtiq::TFrm_RelEtiq(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_RelEtiq"));
    setWindowTitle(QStringLiteral("Etiquetas de mala direta de clientes"));
    new TGuardaJanela(this);
    resize(665, 470);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    TFrame11->Label1->setText(QStringLiteral("Etiquetas de mala direta de clientes "));

    // Each line moves y down by 26, so the twelve lines start at 80 and the last one stands at
    // 366.
    int y = 80;
    // A filter line: its caption, the edit, a lookup button and the name label.
    auto linha = [&](const char* rotulo, const char* nome, int limite, bool maiusculas, QLabel** nomeAchado,
                     std::function<void(QLineEdit*, QLabel*)> busca) {
        auto* r = new QLabel(QString::fromUtf8(rotulo), this);
        r->setGeometry(16, y + 3, 190, 17);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setGeometry(210, y, 120, 22);
        if (limite > 0)
            e->setMaxLength(limite);
        if (maiusculas)
            ForcaMaiusculas(e);
        // Only lines with a name label get a lookup button; vehicle and plate pass a null pointer
        // and an empty search that is never called.
        if (nomeAchado) {
            auto* b = BotaoAoLado(this, "", e);
            *nomeAchado = RotuloAoLado(this, b, 260);
            // The label pointer and the search are captured by value, because the click comes long
            // after this lambda's parameters are gone.
            QLabel* l = *nomeAchado;
            connect(b, &QToolButton::clicked, this, [e, l, busca] { busca(e, l); });
        }
        e->installEventFilter(this);
        y += 26;
        return e;
    };
    // Builds a search to be run on click. The query is passed as a member pointer, so DmQuiroval
    // is read when the button is pressed, not when the window is built.
    auto busca = [](const char* sql, const char* tabela, QList<ColunaBusca> colunas, const char* chave,
                    const char* descricao, const char* titulo, const char* pesquisa, Query* TDmQuiroval::*consulta) {
        return [=](QLineEdit* e, QLabel* l) {
            if (!DmQuiroval)
                return;
            BuscaTelaCampo b;
            b.consulta = DmQuiroval->*consulta;
            b.sql = QString::fromLatin1(sql);
            b.tabela = QString::fromLatin1(tabela);
            b.colunas = colunas;
            b.chave = QString::fromLatin1(chave);
            b.descricao = QString::fromLatin1(descricao);
            b.titulo = QString::fromUtf8(titulo);
            b.tituloPesquisa = QString::fromUtf8(pesquisa);
            // The client lookup alone is subject to the user's restriction; a false result cancels
            // the search.
            if (b.tabela == QStringLiteral("Clientes") && !RestringeBuscaClientes(b))
                return;
            protegido([&] { AbreBusca(b, e, l); });
        };
    };
    const auto estados = busca("select * from ESTADO", "Estado",
                               {{"CDEST", "Sigla"}, {"DESCREST", "Estado", 900}}, "CDEST", "DESCREST", "Estados",
                               "Pesquisa em Estados", &TDmQuiroval::Qr_Estado);
    const auto cidades = busca("select * from CIDADE", "Cidade", {{"CIDADE", "Cidade", 1000}}, "CODCID", "CIDADE",
                               "Cidades", "Pesquisa em Cidade", &TDmQuiroval::Qr_Cidade);
    const auto bairros = busca("select * from BAIRRO", "Bairro", {{"BAIRRO", "Bairro", 1000}}, "CODBAI", "BAIRRO",
                               "Bairros", "Pesquisa em Bairro", &TDmQuiroval::Qr_Bairro);
    // The key is NOME rather than CDCLIE because the client filter compares names.
    const auto clientes = busca("select * from CLIENTES where STATUS = 'A' order by NOME", "Clientes",
                                {{"CDCLIE", "Código", 60}, {"NOME", "Nome/Razão Social", 310},
                                 {"FANTASIA", "Nome Fantasia ", 250}, {"CGC", "CNPJ ", 140}, {"CPF", "CPF ", 140}},
                                "NOME", "NOME", "Clientes", "Pesquisa em Clientes", &TDmQuiroval::Qr_ClientesConsultas);
    // The representatives as they are stored, named "Nome"; the final one's lookup has titles of its own.
    const auto representantesCom = [](const char* codigo, const char* pesquisa) {
        return [=](QLineEdit* e, QLabel* l) {
            if (!DmQuiroval)
                return;
            BuscaTelaCampo b = BuscaRepresentantes(RepresentantesBusca::Todos);
            b.ordem.clear();
            // The titles are replaced by index, so the representative search must bring at least
            // two columns.
            b.colunas[0].titulo = QString::fromUtf8(codigo);
            b.colunas[1].titulo = QStringLiteral("Nome");
            b.tituloPesquisa = QString::fromUtf8(pesquisa);
            protegido([&] { AbreBusca(b, e, l); });
        };
    };
    const auto representantes = representantesCom("Código", "Pesquisa em representantes");
    const auto representantesFinal = representantesCom("Cd. Com", "Pesquisa em Representantes");
    // The order of these calls sets both the place on screen and the tab order, which Enter
    // follows too.
    Edt_EstEntr = linha("Estado Inicial ...............", "Edt_EstEntr", 2, true, &LblUfOutros1, estados);
    Edt_EstCob = linha("Estado Final .................", "Edt_EstCob", 2, true, &LblUfOutros2, estados);
    Edt_CidEntr = linha("Cidade Inicial ...............", "Edt_CidEntr", 9, false, &LblCidadeOutros1, cidades);
    Edt_CidCob = linha("Cidade Final .................", "Edt_CidCob", 9, false, &LblCidadeOutros2, cidades);
    Edt_baiEntr = linha("Bairro Inicial ................", "Edt_baiEntr", 9, false, &LblBaiOutros1, bairros);
    Edt_BaiCob = linha("Bairro Final.. ................", "Edt_BaiCob", 9, false, &LblBaiOutros2, bairros);
    Edt_CdClie = linha("Cliente Inicial ...............", "Edt_CdClie", 62, false, &LblCliente1, clientes);
    Edt_Cdclie2 = linha("Cliente Final .................", "Edt_Cdclie2", 62, false, &LblCliente2, clientes);
    Edt_CdCom = linha("Representante Inicial ...", "Edt_CdCom", 3, true, &LblComissionado1, representantes);
    Edt_CdCom2 = linha("Representante Final .....", "Edt_CdCom2", 3, true, &LblComissionado2, representantesFinal);
    Edt_Veiculo = linha("Veículo ..........................", "Edt_Veiculo", 15, false, nullptr, {});
    Edt_Placa = linha("Placa .............................", "Edt_Placa", 8, false, nullptr, {});
    // The client fields already show the name, so their labels stay hidden.
    LblCliente1->hide();
    LblCliente2->hide();
    // These codes are converted with toLongLong, which turns text that is not a number into 0;
    // nine digits fit easily.
    for (QLineEdit* e : {Edt_CidEntr, Edt_CidCob, Edt_baiEntr, Edt_BaiCob})
        AceitaSoNumeros(e);

    Linhas = new MemTable(this);
    // Twelve fields: the first number is the label's place across the sheet, the second its line
    // of text. L2_3 is the third line of the middle label.
    for (int i = 1; i <= 3; ++i)
        for (int l = 1; l <= 4; ++l)
            Linhas->addFieldDef(QStringLiteral("L%1_%2").arg(i).arg(l), FieldType::String, 120);
    Linhas->createDataSet();
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbListarClick(); });
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, &QDialog::reject);
}

TFrm_RelEtiq::~TFrm_RelEtiq()
{
    // The lookup queries live in DmQuiroval, so they are closed here but not deleted.
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_Estado, DmQuiroval->Qr_Cidade, DmQuiroval->Qr_Bairro, DmQuiroval->Qr_Func,
                         DmQuiroval->Qr_Ramo, DmQuiroval->Qr_Area})
            if (q)
                q->close();
}

void TFrm_RelEtiq::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can receive several show events; the flag keeps the check to the first.
    if (!verificado_) {
        verificado_ = true;
        VerificaCodigos();
    }
}

// Values are trimmed, so a field holding only spaces counts as empty and adds no condition.
FiltroEtiquetasClientes TFrm_RelEtiq::Filtro() const
{
    FiltroEtiquetasClientes f;
    auto t = [](const QLineEdit* e) { return e->text().trimmed(); };
    f.estado = {t(Edt_EstEntr), t(Edt_EstCob)};
    f.cidade = {t(Edt_CidEntr), t(Edt_CidCob)};
    f.bairro = {t(Edt_baiEntr), t(Edt_BaiCob)};
    f.cliente = {t(Edt_CdClie), t(Edt_Cdclie2)};
    f.representante = {t(Edt_CdCom), t(Edt_CdCom2)};
    f.veiculo = t(Edt_Veiculo);
    f.placa = t(Edt_Placa);
    return f;
}

// Fills the name labels and returns true when every filled code exists. An empty code is valid and
// clears its label. At the first unknown one it warns, returns the focus to that field and leaves
// the later fields unchecked.
bool TFrm_RelEtiq::VerificaCodigos()
{
    for (const CampoCodigoEtiq& c : kCodigosEtiq) {
        QLineEdit* e = this->*c.edit;
        QLabel* l = this->*c.rotulo;
        const QString codigo = e->text().trimmed();
        if (codigo.isEmpty()) {
            l->clear();
            continue;
        }
        bool achou = false;
        QString nome;
        protegido([&] {
            // A query of its own keeps the check from disturbing the lookup queries shared through
            // DmQuiroval.
            Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            q.setSql(QString::fromLatin1(c.sql));
            q.setParam(QStringLiteral("C"), CodigoNumericoEtiq(e) ? QVariant(codigo.toLongLong()) : QVariant(codigo));
            q.open();
            achou = !q.eof();
            if (achou)
                nome = q.field(0).asString();
        });
        if (!achou) {
            AvisoUsuario(QString::fromUtf8(c.mensagem), QStringLiteral("OK"), QStringLiteral("I"));
            e->setFocus();
            return false;
        }
        l->setText(nome);
    }
    return true;
}

bool TFrm_RelEtiq::eventFilter(QObject* watched, QEvent* event)
{
    // The fields left out here have no entry in the code table, so leaving them needs no check.
    if (event->type() == QEvent::FocusOut && SaidaDoUsuario(event) && watched != Edt_CdClie && watched != Edt_Cdclie2
        && watched != Edt_Veiculo && watched != Edt_Placa) {
        // The check is queued so that the focus change finishes before a message can open or the
        // focus is moved again. By then the window may be closed or destroyed, hence the guarded
        // pointer and the visibility test.
        QPointer<TFrm_RelEtiq> guarda(this);
        QMetaObject::invokeMethod(this, [guarda] { if (guarda && guarda->isVisible()) guarda->VerificaCodigos(); },
                                  Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Enter moves on like Tab. Returning true consumes the key, so it does not reach the
        // dialog and press a default button.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_RelEtiq::TFrame11TbListarClick()
{
    QVariantMap parametros;
    QString sql = SqlEtiquetasClientes(Filtro(), &parametros);
    // A user tied to a representative prints only that representative's clients.
    QStringList linhasSql = sql.split(QStringLiteral(" order by "));
    linhasSql.last().prepend(QStringLiteral("order by "));
    if (!RestringeLinhasClientes(linhasSql, parametros))
        return;
    sql = linhasSql.join(QLatin1Char(' '));
    bool pronto = false;
    int clientes = 0;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(sql);
        // Parameters are bound after the restriction has run, from the same map that was handed to
        // it.
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            q.setParam(it.key(), it.value());
        // Rows of an earlier listing are removed, or they would print again.
        Linhas->emptyTable();
        // Position 3 means the current row is full, so the first client opens a row. Four clients
        // give two rows: the first holds three labels, the second one label with the other two
        // places blank.
        int posicao = 3;
        for (q.open(); !q.eof(); q.next()) {
            if (posicao == 3) {
                // On the first client no row is open yet, so there is nothing to post.
                if (Linhas->state() == MemTable::State::Insert)
                    Linhas->post();
                Linhas->append();
                posicao = 0;
            }
            ++posicao;
            QVariantMap c;
            // The row is copied by field name, and LinhasEtiquetaCliente looks its values up under
            // those same column names.
            for (int i = 0; i < q.fieldCount(); ++i)
                c.insert(q.field(i).name(), q.field(i).value());
            const QStringList texto = LinhasEtiquetaCliente(c);
            for (int l = 1; l <= 4; ++l)
                Linhas->fieldByName(QStringLiteral("L%1_%2").arg(posicao).arg(l)).setValue(texto[l - 1]);
            ++clientes;
        }
        // Posts the last row, full or not; without clients no row was opened.
        if (Linhas->state() == MemTable::State::Insert)
            Linhas->post();
        Linhas->first();
        // Set last, so a failure anywhere above leaves it false and a partly filled table is not
        // printed.
        pronto = true;
    });
    if (!pronto)
        return;
    if (clientes == 0) {
        AvisoUsuario(QStringLiteral("Não foram encontrados clientes com os dados informados."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    // The layout is built once, since a second call would add another detail band to the same
    // report.
    if (!montado_) {
        MontaRelatorio();
        montado_ = true;
    }
    protegido([&] { QuickRep1.preview(this); });
}

// Lays out one detail band for three labels, 25.5 mm high. The columns do not overlap: the first
// ends at 74.4 and the second starts at 76.0, which ends at 144.5 before the third at 145.4. L2_3
// therefore prints at 76.0 across and 14.3 down.
void TFrm_RelEtiq::MontaRelatorio()
{
    QuickRep1.units = report::Units::Millimetres;
    QuickRep1.paper = report::Paper::Letter;   // 215,9 x 279,4 mm
    QuickRep1.orientation = report::Orientation::Portrait;
    QuickRep1.margins = {10, 11, 5, 10};
    QuickRep1.font = QFont(QStringLiteral("Arial"), 6);
    report::Band& linha = QuickRep1.detail(*Linhas, 25.5);
    linha.name = QStringLiteral("Detalhe");
    const double esquerdas[] = {5.9, 76.0, 145.4};
    const double larguras[] = {68.5, 68.5, 59.8};
    const double topos[] = {5.0, 9.3, 14.3, 19.0};
    for (int i = 1; i <= 3; ++i)
        for (int l = 1; l <= 4; ++l)
            linha.addField(QStringLiteral("L%1_%2").arg(i).arg(l), esquerdas[i - 1], topos[l - 1], larguras[i - 1]);
}

void RegistraEtiquetasMalaDireta()
{
    RegistraEntradaMenu(QStringLiteral("EtiquetaMalaDireta"), [](TFrm_principal&) {
        // This window does not delete itself on closing, so it is deleted here. The guarded
        // pointer turns null if the window was destroyed meanwhile, and deleting null does
        // nothing.
        QPointer<TFrm_RelEtiq> janela = new TFrm_RelEtiq;
        ui::modal(janela);
        delete janela.data();
    });
}
