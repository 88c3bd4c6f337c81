/*
 * Stores the step before signalling, so listeners already read the new one.
 */
#include "app/actualizare_stare.h"

void StareActualizare::setPas(const Pas &p)
{
    m_pas = p;
    Q_EMIT pasSchimbat();
}
