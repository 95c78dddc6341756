#pragma once

#include "common/Tipos.h"
#include "model/cNodo.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// A body of the indirect administration: a node of the tree below
// "Administração Indireta", followed by its own folders. Its caption is the
// institution's name.
class TListaInstituicao;

class TInstituicao : public TNodo {
public:
    TInstituicao();
    // Leaves every list that shows it.
    ~TInstituicao() override;

    const QString &Nom_Inst() const { return Texto(); }
    void SetNom_Inst(const QString &nome) { SetTexto(nome); }

    bool Visible = false;
    // Code within the declaration (1 stands for the direct administration in
    // the text lines); 0 at creation.
    int Cod_Inst = 0;
    QString Num_Cnpj;
    QString Nom_Resp;
    QString Num_Tele;
    QString Des_Emai;
    // Administration kind; empty at creation ("I" for the indirect one).
    QString Idn_Dire_Indi;

    // Name, CNPJ, code, person in charge, telephone, e-mail and kind.
    void CopyTo(TInstituicao *Instituicao) const;
    void CopyFrom(const TInstituicao *Instituicao);

    // The institution's text line: "I;" code ";" CNPJ ";" name.
    QString LinhaTexto() const;
    // The node's title line when asked, then the institution's line. False
    // when the node's export fails. Raises EErro on an input or output error.
    bool ExportaParaArquivo(const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                            bool ImprimeTitulo) const;

private:
    friend class TListaInstituicao;
    // The lists that show this institution.
    std::vector<TListaInstituicao *> FListas;
};

// The institutions shown by the indirect-administration frame, in order. It
// does not own them: the tree does. An institution that is freed (the tree
// deletes it, is rebuilt or goes away) leaves the list at once, so the list
// never holds a freed node.
class TListaInstituicao {
public:
    using TAtualizacao = std::function<void()>;

    TListaInstituicao() = default;
    ~TListaInstituicao();
    TListaInstituicao(const TListaInstituicao &) = delete;
    TListaInstituicao &operator=(const TListaInstituicao &) = delete;

    // Called whenever the list changes (the frame redraws its grid); also
    // while the tree frees an institution, so it reads only the list.
    TAtualizacao OnAtualizacao;

    // Frees the institutions first when asked (only those the tree does not
    // hold), then empties the list.
    void Limpa(bool FreeObjects = false);
    void Inicializa() { Atualiza(); }
    // Inserts at Index (appends when it is at or past the end); returns the index.
    int Adiciona(TInstituicao *Instituicao) { return Insere(Count(), Instituicao); }
    int Insere(int Index, TInstituicao *Instituicao);
    void Exclui(int Index);
    int Count() const { return int(FItens.size()); }
    // The first institution with that name, letter case aside; -1 when none.
    int IndexOfInstituicao(const QString &Nom_Inst) const;
    // The first institution with exactly that CNPJ; -1 when none.
    int IndexOfCNPJ(const QString &Num_Cnpj) const;
    int IndexOf(const TInstituicao *Instituicao) const;
    TInstituicao *GetInstituicao(int Index) const;

    // The grid's data rows: the names in order, one empty row when there is none.
    QStringList MostrarLista() const;

private:
    friend class TInstituicao;
    void Atualiza() const;
    // Takes every entry of a freed institution out.
    void Retira(TInstituicao *Instituicao);
    // Drops this list from the institution unless it still shows it.
    void Desliga(TInstituicao *Instituicao);
    std::vector<TInstituicao *> FItens;
};
