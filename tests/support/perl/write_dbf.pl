#!/usr/bin/perl
# Writes a small employee table with the Perl XBase module: an implementation independent of ours.
# Usage: write_dbf.pl FILE
use strict;
use warnings;
use utf8;
use Encode qw(encode);
use XBase;

my $file = shift or die "usage: write_dbf.pl FILE\n";
unlink $file;
my $table = XBase->create(
    name           => $file,
    field_names    => [qw(UNIC SURNAME SUMMA DATA_IN MAN)],
    field_types    => [qw(C C N D L)],
    field_lengths  => [8, 25, 12, 8, 1],
    field_decimals => [0, 0, 2, 0, 0],
) or die XBase->errstr;

my @rows = (
    ['12',    'Иванов',   1234.5,  '20200115', 1],
    ['7',     'Щукина Ёлка', -0.5,  '',         0],
    ['DEL',   'Удалённый', 1,       '19991231', 1],
    ['ABC',   'Petrov',    undef,   '20081101', 0],
);
my $n = 0;
for my $row (@rows) {
    my ($unic, $surname, $summa, $date, $man) = @$row;
    $table->set_record($n++, $unic, encode('cp866', $surname), $summa, $date, $man)
        or die $table->errstr;
}
$table->delete_record(2) or die $table->errstr;
$table->close;
