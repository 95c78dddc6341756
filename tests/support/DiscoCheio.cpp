/*
 * Ignores SIGXFSZ before lowering the soft limit, because its default action would end the process
 * instead of failing the write.
 */
#include "DiscoCheio.h"

#include <csignal>

TDiscoCheio::TDiscoCheio(rlim_t Limite)
{
    if (::getrlimit(RLIMIT_FSIZE, &FAntes) != 0)
        return;
    FSinal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = FAntes;
    limite.rlim_cur = Limite;
    FAtivo = ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
}

TDiscoCheio::~TDiscoCheio()
{
    ::setrlimit(RLIMIT_FSIZE, &FAntes);
    std::signal(SIGXFSZ, FSinal);
}
