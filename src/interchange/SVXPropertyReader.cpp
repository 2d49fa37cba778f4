#include "interchange/SVXPropertyReader.h"

#include "interchange/SVXDataSource.h"
#include "interchange/SVXError.h"
#include "interchange/SVXObject.h"

SVXPropertyReader::SVXPropertyReader(SVXDataSource& source, const SVXObject& owner, uint16_t tag,
                                     size_t length)
    : source_(source), ownerID_(owner.GetObjectID()), ownerTag_(owner.GetTag()), tag_(tag), length_(length)
{
}

void SVXPropertyReader::Fail() const
{
    throw invalid_svx_error(ownerID_, ownerTag_, tag_);
}

void SVXPropertyReader::Take(size_t n)
{
    if (n > Left())
        Fail();
    used_ += n;
}

void SVXPropertyReader::ExpectLength(size_t n) const
{
    if (length_ != n)
        Fail();
}

uint8_t SVXPropertyReader::UINT8()
{
    Take(1);
    return source_.GetUINT8();
}

uint16_t SVXPropertyReader::UINT16()
{
    Take(2);
    return source_.GetUINT16();
}

uint32_t SVXPropertyReader::UINT32()
{
    Take(4);
    return source_.GetUINT32();
}

double SVXPropertyReader::FLOAT64()
{
    Take(8);
    return source_.GetFLOAT64();
}

uint32_t SVXPropertyReader::Unsigned()
{
    uint32_t value = source_.GetUINT(Left());
    used_ = length_;
    return value;
}

int32_t SVXPropertyReader::Signed()
{
    int32_t value = source_.GetINT(Left());
    used_ = length_;
    return value;
}

bool SVXPropertyReader::Present()
{
    Finish();
    return true;
}

bool SVXPropertyReader::AnyNonZero()
{
    bool any = false;
    while (Left() > 0)
        any = UINT8() != 0 || any;
    return any;
}

double SVXPropertyReader::Double()
{
    ExpectLength(8);
    return FLOAT64();
}

SVXPoint SVXPropertyReader::Point()
{
    ExpectLength(8);
    SVXPoint point;
    point.y = INT32();
    point.x = INT32();
    return point;
}

SVXRect SVXPropertyReader::Rect()
{
    ExpectLength(16);
    SVXRect rect;
    rect.top = INT32();
    rect.left = INT32();
    rect.bottom = INT32();
    rect.right = INT32();
    return rect;
}

std::vector<int32_t> SVXPropertyReader::INT32List()
{
    std::vector<int32_t> values;
    while (Left() >= 4)
        values.push_back(INT32());
    Finish();
    return values;
}

std::string SVXPropertyReader::Rest()
{
    size_t n = Left();
    used_ = length_;
    return source_.GetString(n);
}

SVXString SVXPropertyReader::Styled()
{
    SVXString text;
    size_t n = Left();
    text.Read(source_, n);
    used_ = length_;
    return text;
}

void SVXPropertyReader::Finish()
{
    size_t n = Left();
    used_ = length_;
    source_.Skip(n);
}
