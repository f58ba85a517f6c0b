// SPDX-License-Identifier: MIT
#include "midi/ListIntItems.h"

#include <stdexcept>
#include <string>

namespace {
// Never returns, so Delete and operator[] go on only with a valid index.
[[noreturn]] void IndexError(int i)
{
    throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
}
}  // namespace

int TListIntItems::Add(int32_t Value)
{
    FItems.push_back(Value);
    return Count() - 1;
}

void TListIntItems::Delete(int i)
{
    if (i < 0 || i >= Count())
        IndexError(i);
    FItems.erase(FItems.begin() + i);
}

void TListIntItems::Clear()
{
    FItems.clear();
}

void TListIntItems::Assign(const TListIntItems& Source)
{
    // Assigning a vector from its own iterators is undefined behaviour.
    if (&Source == this)
        return;  // a list assigned from itself already holds its values
    FItems.assign(Source.FItems.begin(), Source.FItems.end());
}

int32_t TListIntItems::operator[](int i) const
{
    if (i < 0 || i >= Count())
        IndexError(i);
    return FItems[static_cast<size_t>(i)];
}

void TListIntItems::Reserve(int n)
{
    // A negative n cast to size_t would become a huge request and make reserve throw, so it is
    // ignored.
    if (n > 0)
        FItems.reserve(static_cast<size_t>(n));
}

