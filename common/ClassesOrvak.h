#pragma once

#include <QString>

// One text, carried as the object of a text-list entry.
class TStringClass {
public:
    explicit TStringClass(QString AValue = {}) : FValue(std::move(AValue)) {}
    const QString &Value() const { return FValue; }
    void SetValue(const QString &valor) { FValue = valor; }

private:
    QString FValue;
};
