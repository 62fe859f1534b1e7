#pragma once
// "Dados da EFD": what the EFD ICMS/IPI file needs of the store's register and a new installation
// lacks (the store's profile and activity, the accountant's name, CPF, CRC, address, e-mail and
// city), asked by the EFD window before it writes a file and kept in the store's register (LOJA).
// Each field shows what the register keeps; "Gravar" refuses, naming it, a field the file needs
// that is empty or wrong, and saves the rest in one transaction.
#include "core/RegistroLido.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class TFrame2;

class TFrm_DadosEfd : public QDialog {
    Q_OBJECT
public:
    TFrm_DadosEfd(const QString& loja, QWidget* parent = nullptr);

    QComboBox* Cbx_Perfil;      // "A", "B", "C"
    QComboBox* Cbx_Atividade;   // "0" industrial or the like, "1" others
    QLineEdit* Edt_ContNome;
    QLineEdit* Edt_ContCpf;
    QLineEdit* Edt_ContCrc;
    QLineEdit* Edt_ContCep;
    QLineEdit* Edt_ContEndereco;
    QLineEdit* Edt_ContNumero;
    QComboBox* Cbx_ContCidade;  // the cities of the register, by name and state; typed, completed
    QLineEdit* Edt_ContEmail;
    TFrame2* TFrame21;          // "Gravar" and "Sair"

    void Btn_GravarClick();

private:
    QString loja_;
    // The store's row as shown: the save writes over it only while another workstation (the store's
    // editor among them) has not changed what it writes.
    RegistroLido lido_;
};
