#pragma once

#include "common/Moeda.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// Field types of the table file, as the data packet names them.
enum class TTipoCampo {
    Inteiro2,   // i2
    Inteiro4,   // i4
    Inteiro8,   // i8
    Texto,      // string (WIDTH)
    TextoUni,   // string.uni (WIDTH)
    Real,       // r8
    Fixo,       // fixed: BCD with WIDTH and DECIMALS, kept as its exact decimal text
    Logico,     // boolean "TRUE"/"FALSE"
    Data,       // date "yyyymmdd"
    DataHora,   // dateTime "yyyymmddThh:nn:ssmmm"
    Memo,       // bin.hex with SUBTYPE="Text"
    Binario,    // bin.hex of any other subtype, kept as text
};

struct TDefinicaoCampo {
    TDefinicaoCampo() = default;
    TDefinicaoCampo(QString nome, TTipoCampo tipo, int largura = 0, int decimais = 0)
        : Nome(std::move(nome)), Tipo(tipo), Largura(largura), Decimais(decimais) {}

    QString Nome;
    TTipoCampo Tipo = TTipoCampo::Texto;
    int Largura = 0;   // WIDTH (texts, fixed); never cuts a value
    int Decimais = 0;  // DECIMALS (fixed)
    QString SubTipo;   // SUBTYPE as written (bin.hex)
};

// The type name of the data packet ("i4", "string", "bin.hex"...).
QString NomeTipoCampo(TTipoCampo tipo);

class TTabela;

// One field of the table's current row. A null reads as 0, "" or false.
// Conversions that fail raise EConversao.
class TCampo {
public:
    TCampo(TTabela *tabela, int coluna) : FTabela(tabela), FColuna(coluna) {}

    const QString &Nome() const;
    TTipoCampo Tipo() const;
    int Indice() const { return FColuna; }

    bool IsNull() const;
    // Numbers and dates in the program's form: "," before decimals, dd/mm/yyyy.
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    // Exact for fixed and texts; real numbers rounded to four decimals.
    TMoeda AsMoney() const;
    bool AsBoolean() const;
    // The date and time as written, in a UTC-spec QDateTime so that no local
    // time zone moves or voids it; compare with times built the same way.
    QDateTime AsDateTime() const;
    QVariant AsVariant() const;  // null QVariant for a null
    QString AsFileText() const;  // the data-packet form; empty for a null

    void Clear();  // sets null
    void SetString(const QString &valor);  // texts as they are; others read the file form
    void SetInteger(qint64 valor);
    void SetFloat(double valor);
    void SetMoney(TMoeda valor);
    void SetBoolean(bool valor);
    void SetDateTime(const QDateTime &valor);

private:
    TTabela *FTabela;
    int FColuna;
};

enum class TOpcaoLocaliza { Exata, IgnoraCaixa };

// An in-memory table read from and written to the client-dataset XML data
// packet. Cursor over the rows that pass the filter, in index order.
//
//   TTabela t("cdsPasta");
//   t.SetFileName(caminho);
//   t.SetIndexFieldNames("NUM_ORDE;NOM_PAST");
//   t.SetFilter("Num_Ano=2020 and Idn_Dire_Indi='D'");
//   t.SetFiltered(true);
//   t.Open();
//   for (t.First(); !t.Eof(); t.Next())
//       use(t.FieldByName("COD_PAST").AsInteger());
//
// Field names are case-insensitive everywhere. Filter expressions:
// comparisons (= <> < > <= >=) between fields and literals (numbers,
// 'texts' with doubled inner quotes, TRUE/FALSE), "campo IS [NOT] NULL",
// AND, OR, NOT and parentheses. A comparison with a null is false; text
// comparisons are exact. Equality filters and Locate use a hash index of
// the field, built on first use, so repeated lookups do not rescan.
class TTabela {
public:
    explicit TTabela(QString nome = {});
    ~TTabela();
    TTabela(const TTabela &) = delete;
    TTabela &operator=(const TTabela &) = delete;
    TTabela(TTabela &&) noexcept;
    TTabela &operator=(TTabela &&) noexcept;

    const QString &Nome() const { return FNome; }

    // File binding. Open reads FileName; Close frees the rows (the field
    // definitions of a closed table are those of the last file read).
    const QString &FileName() const { return FFileName; }
    void SetFileName(const QString &arquivo) { FFileName = arquivo; }
    void Open();
    void Close();
    bool Active() const { return FAtiva; }
    // Rows of a read-only table cannot be changed, added or deleted.
    bool ReadOnly() const { return FSomenteLeitura; }
    void SetReadOnly(bool somenteLeitura) { FSomenteLeitura = somenteLeitura; }
    // Fields that must be in every file this table opens ("campo not found").
    void SetRequiredFields(const QStringList &campos) { FExigidos = campos; }

    // Reading and writing the data packet (opens the table with the content).
    // A file or packet beyond the limits below is refused before it is held
    // in memory; a value XML cannot carry (a control character) is refused
    // by the writer, which names its field.
    static constexpr qint64 TamanhoMaximoArquivo = 256LL * 1024 * 1024;
    static constexpr qint64 LinhasMaximas = 1000000;
    static constexpr qint64 ValoresMaximos = 5000000;  // rows times fields
    void LoadFromFile(const QString &arquivo);
    void LoadFromXml(const QByteArray &xml);
    void SaveToFile(const QString &arquivo) const;  // beside, then rename; the old file stays on any failure
    QByteArray SaveToXml() const;

    // Building: define the fields, then CreateDataSet and Append rows.
    void ClearFields();
    void AddField(const TDefinicaoCampo &definicao);
    void CreateDataSet();
    void Append();  // new row at the end, made current
    void Delete();  // removes the current row

    int FieldCount() const;
    const TDefinicaoCampo &FieldDef(int coluna) const;
    int FindField(const QString &nome) const;  // -1 when absent
    TCampo FieldByName(const QString &nome);  // raises when absent
    TCampo Field(int coluna) { return TCampo(this, coluna); }

    // Filter and order.
    const QString &Filter() const { return FFiltro; }
    void SetFilter(const QString &expressao);
    bool Filtered() const { return FFiltrado; }
    void SetFiltered(bool filtrado);
    const QString &IndexFieldNames() const { return FIndice; }
    void SetIndexFieldNames(const QString &campos);  // "A;B"; stable

    // Cursor.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    int RecordCount() const;  // rows that pass the filter
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const;        // 1-based position in the view; 0 when none
    void SetRecNo(int recNo);
    int TotalRows() const;    // every stored row

    // First row of the view whose fields ("A;B") equal the values; moves the
    // cursor there and returns true, or leaves it and returns false.
    bool Locate(const QString &campos, const QVariantList &valores,
                TOpcaoLocaliza opcao = TOpcaoLocaliza::Exata);
    bool Locate(const QString &campo, const QVariant &valor,
                TOpcaoLocaliza opcao = TOpcaoLocaliza::Exata)
    { return Locate(campo, QVariantList{valor}, opcao); }

    // Parameters of the packet (attributes of PARAMS), kept as read.
    QList<std::pair<QString, QString>> &Params();

private:
    friend class TCampo;
    struct TDados;
    // Opens the table over the rows just read: the field index and the
    // fields every file of this table must have.
    void Abre();
    void ExigeAtiva() const;
    void ExigeLinha() const;
    void ExigeGravavel() const;
    int LinhaAtual() const;
    void Invalida(int coluna);
    void MontaVisao() const;
    bool Assenta();

    QString FNome;
    QString FFileName;
    QString FFiltro;
    QString FIndice;
    QStringList FExigidos;
    bool FFiltrado = false;
    bool FAtiva = false;
    bool FSomenteLeitura = false;
    mutable int FPosicao = 0;
    mutable int FLinhaPendente = -1;  // an edited or new row the cursor follows when the view is rebuilt
    int FLinhaNova = -1;              // the row appended last, kept in view until the cursor moves
    mutable bool FNovaForcada = false;  // FLinhaNova is in view only because it is new
    std::unique_ptr<TDados> FDados;
};

// Closes the table when it is open, then opens it (reading its file again).
void ReabreDataSet(TTabela &tabela);
