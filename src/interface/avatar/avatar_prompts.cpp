/*
 * Holds the Spanish prompts a user copies into an image generator. The base and evolution prompts
 * are written out whole, with a bracketed part for the user to fill in, while the three pose
 * prompts share one template that differs only in the change it asks for.
 */
#include "avatar_prompts.h"

using namespace Qt::StringLiterals;

namespace {

QString posePrompt(QStringView change) {
    return u"Usa esta imagen como referencia exacta. Mismo personaje, mismo estilo pixel art, "
           u"mismos colores, mismo contorno, mismo tamaño, misma posición, mismo encuadre y mismo "
           u"fondo liso. Solo cambia esto: "_s +
           change.toString() +
           u". Deja todo lo demás idéntico. No agregues texto ni otros elementos."_s;
}

}  // namespace

const std::array<AvatarPrompt, 5>& avatarPrompts() {
    // Built once, on the first call, so the returned reference stays valid. Keys and labels are
    // views of literals; text assembled at run time would dangle there.
    static const std::array<AvatarPrompt, 5> prompts{{
        {u"base", u"Prompt 1",
         u"Crea un personaje en estilo pixel art de 16 bits: [describe aquí tu personaje, por "
         u"ejemplo: un gatito naranja con bufanda azul]. Cuerpo entero, mirando al frente, "
         u"centrado y con espacio libre alrededor. Fondo liso de un solo color (blanco), sin "
         u"sombras, sin suelo, sin texto ni otros objetos. Contorno oscuro y colores planos."_s},
        {u"blink", u"Prompt 2",
         posePrompt(u"los ojos están completamente cerrados (líneas curvas simples)")},
        {u"mouth", u"Prompt 3",
         posePrompt(u"la boca está bien abierta, como si estuviera hablando")},
        {u"extra", u"Prompt 4",
         posePrompt(u"una pose apenas distinta: los brazos, las orejas, la cola o el pelo se "
                    u"mueven un poco")},
        {u"evolve", u"Prompt de evolución",
         u"Usa esta imagen como referencia. Dibuja la siguiente evolución de este personaje: más "
         u"grande, más poderoso y con más detalles [describe aquí cómo cambia, por ejemplo: le "
         u"crecen alas y usa una armadura], pero que se reconozca que es el mismo, con sus "
         u"colores principales y el mismo estilo pixel art. Cuerpo entero, mirando al frente, "
         u"centrado y con espacio libre alrededor. Fondo liso de un solo color, sin sombras, sin "
         u"suelo, sin texto ni otros objetos."_s},
    }};
    return prompts;
}
