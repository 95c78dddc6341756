#pragma once

#include <sys/resource.h>

// While it lives, writes that take any file of the process beyond Limite bytes
// fail as on a full disk (for root too): the file-size limit is lowered and its
// signal ignored. Both are restored when it goes.
class TDiscoCheio {
public:
    explicit TDiscoCheio(rlim_t Limite);
    ~TDiscoCheio();
    TDiscoCheio(const TDiscoCheio &) = delete;
    TDiscoCheio &operator=(const TDiscoCheio &) = delete;
    bool Ativo() const { return FAtivo; }

private:
    struct rlimit FAntes {};
    void (*FSinal)(int) = nullptr;
    bool FAtivo = false;
};
